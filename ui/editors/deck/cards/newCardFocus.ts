// The card just added wants the focus once a list shows it. The list that
// shows it is not always the one that added it (a new heading's box gives
// way to the heading's own group), so the wish is kept here, not in a list.

let wanted: string | null = null;

export function wantFocus(cardId: string): void {
  wanted = cardId;
}

/** True once for the card that wants the focus. */
export function takeFocus(cardId: string): boolean {
  if (wanted !== cardId) return false;
  wanted = null;
  return true;
}
