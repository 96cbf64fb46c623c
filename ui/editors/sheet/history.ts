// The editor's undo history: earlier sheets (at most 200) and undone ones.
// Column widths are not history: a width drag is written into every kept
// sheet, so stepping back and forth never undoes it.

import { pushedWithin, stepThrough, type UndoStacks } from '../undoStacks';
import type { Sheet } from './sheetContent';

export const HISTORY_LIMIT = 200;

export type History = UndoStacks<Sheet>;

export const EMPTY_HISTORY: History = { past: [], future: [] };

/** The history after a commit replaced `current`: the oldest entry goes beyond the limit, the undone ones go. */
export function afterCommit(history: History, current: Sheet): History {
  return { past: pushedWithin(history.past, current, HISTORY_LIMIT), future: [] };
}

/** The sheet to show after undo (or redo, with `direction` 'redo') and the history then; undefined when there is none. */
export function stepped(history: History, current: Sheet, direction: 'undo' | 'redo'): { sheet: Sheet; history: History } | undefined {
  const step = stepThrough(history, current, direction);
  return step && { sheet: step.value, history: step.stacks };
}

/** The history with `widths` in every kept sheet. */
export function withWidths(history: History, widths: Record<string, number>): History {
  const set = (sheet: Sheet) => ({ ...sheet, widths });
  return { past: history.past.map(set), future: history.future.map(set) };
}
