// Joining pieces: in order, into a new buffer or the start of a given one, and none at all.
import { describe, expect, it } from 'vitest';
import { joinBytes } from './joinBytes';

const bytes = (...values: number[]) => Uint8Array.from(values);

describe('joinBytes', () => {
  it('puts the pieces one after another, empty ones too', () => {
    expect([...joinBytes([bytes(1, 2), bytes(), bytes(3), bytes(4, 5)])]).toEqual([1, 2, 3, 4, 5]);
    expect(joinBytes([])).toHaveLength(0);
  });

  it('fills the start of a given buffer and answers just that stretch of it', () => {
    const into = new Uint8Array(6).fill(9);
    const joined = joinBytes([bytes(1), bytes(2, 3)], into);
    expect([...joined]).toEqual([1, 2, 3]);
    expect(joined.buffer).toBe(into.buffer);
    expect([...into]).toEqual([1, 2, 3, 9, 9, 9]);
  });
});
