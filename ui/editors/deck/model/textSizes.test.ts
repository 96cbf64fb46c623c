// The inspector's size steps: the presets, the steps beyond them, the bounds.
import { describe, expect, it } from 'vitest';
import { largerSize, sizeChoices, smallerSize } from './textSizes';

describe('text size steps', () => {
  it.each([
    [40, 36, 48],
    [44, 40, 48],
    [24, 20, 28],
    [14, 12, 24],
    [12, 12, 24],
    [120, 96, 128],
    [196, 120, 200],
    [200, 120, 200],
  ])('from %d: smaller %d, larger %d', (size, smaller, larger) => {
    expect(smallerSize(size)).toBe(smaller);
    expect(largerSize(size)).toBe(larger);
  });

  it('lists the presets with the current size in its place', () => {
    expect(sizeChoices(44)).toEqual([24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 88, 96, 120]);
    expect(sizeChoices(40)).toHaveLength(12);
  });
});
