// The editor's undo history: earlier sheets (at most 200) and undone ones.
// Column widths are not history: a width drag is written into every kept
// sheet, so stepping back and forth never undoes it.

import type { Sheet } from './sheetContent';

export const HISTORY_LIMIT = 200;

export interface History {
  past: readonly Sheet[];
  future: readonly Sheet[];
}

export const EMPTY_HISTORY: History = { past: [], future: [] };

/** The history after a commit replaced `current`: the oldest entry goes beyond the limit, the undone ones go. */
export function afterCommit(history: History, current: Sheet): History {
  const past = [...history.past, current];
  return { past: past.length > HISTORY_LIMIT ? past.slice(past.length - HISTORY_LIMIT) : past, future: [] };
}

/** The sheet to show after undo (or redo, with `direction` 'redo') and the history then; undefined when there is none. */
export function stepped(history: History, current: Sheet, direction: 'undo' | 'redo'): { sheet: Sheet; history: History } | undefined {
  const from = direction === 'undo' ? history.past : history.future;
  if (from.length === 0) return undefined;
  const sheet = from[from.length - 1];
  const rest = from.slice(0, -1);
  return direction === 'undo'
    ? { sheet, history: { past: rest, future: [...history.future, current] } }
    : { sheet, history: { past: [...history.past, current], future: rest } };
}

/** The history with `widths` in every kept sheet. */
export function withWidths(history: History, widths: Record<string, number>): History {
  const set = (sheet: Sheet) => ({ ...sheet, widths });
  return { past: history.past.map(set), future: history.future.map(set) };
}
