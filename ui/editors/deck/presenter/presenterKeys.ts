// What a key does while presenting. Every key pressed without ⌘, Ctrl or Alt
// belongs to the presentation, so nothing typed reaches the page beneath; a
// key with one of them (a shortcut of the window or the system) passes.

export type PresenterStep =
  | { kind: 'go'; index: number }
  | { kind: 'toggleCards' }
  | { kind: 'close' }
  | { kind: 'nothing' };

export interface PressedKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
}

const NEXT = new Set(['ArrowRight', 'ArrowDown', 'PageDown', ' ', 'Enter']);
const PREVIOUS = new Set(['ArrowLeft', 'ArrowUp', 'PageUp', 'Backspace']);

/**
 * The step for `pressed` on slide `index` of `count`; null when the key is
 * not the presentation's (it goes on to the page). Moves stay within the deck.
 */
export function presenterStep(pressed: PressedKey, index: number, count: number): PresenterStep | null {
  if (pressed.ctrlKey || pressed.metaKey || pressed.altKey) return null;
  const last = Math.max(0, count - 1);
  const go = (to: number): PresenterStep => ({ kind: 'go', index: Math.min(last, Math.max(0, to)) });
  const { key } = pressed;
  if (NEXT.has(key)) return go(index + 1);
  if (PREVIOUS.has(key)) return go(index - 1);
  if (key === 'Home') return go(0);
  if (key === 'End') return go(last);
  if (key === 't' || key === 'T') return { kind: 'toggleCards' };
  if (key === 'Escape') return { kind: 'close' };
  return { kind: 'nothing' };
}
