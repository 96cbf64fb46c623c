// The editor's undo history. A gesture (a drag, a resize, a whole text edit)
// keeps the deck it started from as its live snapshot and becomes one step
// when it ends; every other change is a step of its own.

import { pushedWithin, stepThrough } from '../../undoStacks';
import type { Deck } from './deckFormat';

export const HISTORY_LIMIT = 100;

export interface DeckHistory {
  past: readonly Deck[];
  future: readonly Deck[];
  /** The deck an open gesture started from; null when none is open. */
  live: Deck | null;
}

export const EMPTY_HISTORY: DeckHistory = { past: [], future: [], live: null };

const pushed = (past: readonly Deck[], deck: Deck) => pushedWithin(past, deck, HISTORY_LIMIT);

/** The history after `current` was replaced by a committed change. */
export function committed(history: DeckHistory, current: Deck): DeckHistory {
  return { past: pushed(history.past, history.live ?? current), future: [], live: null };
}

export function gestureBegun(history: DeckHistory, current: Deck): DeckHistory {
  return history.live ? history : { ...history, live: current };
}

/** Closes the gesture: one step when it changed the deck, none otherwise. */
export function gestureEnded(history: DeckHistory, current: Deck): DeckHistory {
  if (!history.live) return history;
  if (history.live === current) return { ...history, live: null };
  return { past: pushed(history.past, history.live), future: [], live: null };
}

/** The deck after undo or redo with the history then; undefined when there is nothing to step to. */
export function stepped(history: DeckHistory, current: Deck, direction: 'undo' | 'redo'): { deck: Deck; history: DeckHistory } | undefined {
  const step = stepThrough(history, current, direction);
  return step && { deck: step.value, history: { ...step.stacks, live: null } };
}
