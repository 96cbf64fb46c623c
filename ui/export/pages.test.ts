// The greedy page split: ranges, an item taller than a page, and the probe
// past the count the sheet writer relies on.

import { describe, expect, it } from 'vitest';
import { pageSize, splitPages } from './pages';

const heights = (list: number[]) => (index: number) => list[index];

describe('splitPages', () => {
  it.each([
    ['three of 400 in 1000', [400, 400, 400], 3, 1000, [[0, 2], [2, 3]]],
    ['a too tall item gets its own page', [300, 1500, 300], 3, 1000, [[0, 1], [1, 2], [2, 3]]],
    ['exact fit', [500, 500, 500], 3, 1000, [[0, 2], [2, 3]]],
    ['nothing to place', [], 0, 1000, []],
  ])('%s', (_name, list, count, max, expected) => {
    expect(splitPages(heights(list as number[]), count as number, max as number)).toEqual(expected);
  });

  it('asks past the count, so one call tells how many rows fit a page', () => {
    expect(splitPages(() => 20, 1, 1000)).toEqual([[0, 50]]);
  });
});

describe('pageSize', () => {
  it('is A4 at 96 dpi either way round', () => {
    expect(pageSize('portrait')).toEqual({ width: 794, height: 1123 });
    expect(pageSize('landscape')).toEqual({ width: 1123, height: 794 });
  });
});
