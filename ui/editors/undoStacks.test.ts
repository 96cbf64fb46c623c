// The undo stacks on plain letters: the limit drops the oldest, undo and redo
// walk back and forth through the same values, and nothing to step to is told.
import { describe, expect, it } from 'vitest';
import { pushedWithin, stepThrough, type UndoStacks } from './undoStacks';

describe('the undo stacks', () => {
  it.each([
    [[], 'a', 3, ['a']],
    [['a', 'b'], 'c', 3, ['a', 'b', 'c']],
    [['a', 'b', 'c'], 'd', 3, ['b', 'c', 'd']],
  ])('push %j with %s under a limit of %i', (past, value, limit, expected) => {
    expect(pushedWithin(past, value, limit)).toEqual(expected);
  });

  it('walks back to the first value and forth to the last again', () => {
    let stacks: UndoStacks<string> = { past: ['a', 'b'], future: [] };
    let current = 'c';
    const seen: string[] = [];
    for (const direction of ['undo', 'undo', 'redo', 'redo'] as const) {
      ({ value: current, stacks } = stepThrough(stacks, current, direction)!);
      seen.push(current);
    }
    expect(seen).toEqual(['b', 'a', 'b', 'c']);
    expect(stacks).toEqual({ past: ['a', 'b'], future: [] });
  });

  it('has nothing to step to past either end', () => {
    expect(stepThrough({ past: [], future: ['b'] }, 'a', 'undo')).toBeUndefined();
    expect(stepThrough({ past: ['a'], future: [] }, 'b', 'redo')).toBeUndefined();
  });
});
