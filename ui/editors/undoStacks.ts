// Undo and redo over whole values (a deck, a sheet): the earlier values, at
// most a limit of them, and the undone ones. The editors keep what else their
// history needs (an open gesture, widths that are not history) around these.

export interface UndoStacks<T> {
  past: readonly T[];
  future: readonly T[];
}

/** `past` with `value` on top; beyond `limit` the oldest go. */
export function pushedWithin<T>(past: readonly T[], value: T, limit: number): readonly T[] {
  const next = [...past, value];
  return next.length > limit ? next.slice(next.length - limit) : next;
}

/** The value after an undo (or a redo) from `current` and the stacks then; undefined when there is nothing to step to. */
export function stepThrough<T>(
  stacks: UndoStacks<T>,
  current: T,
  direction: 'undo' | 'redo',
): { value: T; stacks: UndoStacks<T> } | undefined {
  const from = direction === 'undo' ? stacks.past : stacks.future;
  if (from.length === 0) return undefined;
  const value = from[from.length - 1];
  const rest = from.slice(0, -1);
  return direction === 'undo'
    ? { value, stacks: { past: rest, future: [...stacks.future, current] } }
    : { value, stacks: { past: [...stacks.past, current], future: rest } };
}
