// The decimal steps from a cell's own count or its number format's default, within 0 to 10.
import { describe, expect, it } from 'vitest';
import type { CellFormat } from './cellFormat';
import { fewerDecimals, moreDecimals } from './formatChanges';

describe('decimal steps', () => {
  it.each<[string, CellFormat, number, number]>([
    ['general without a count', {}, 0, 1],
    ['percent without a count', { num: 'percent' }, 0, 1],
    ['number without a count', { num: 'number' }, 1, 3],
    ['currency without a count', { num: 'currency' }, 1, 3],
    ['a count of its own', { num: 'number', dec: 4 }, 3, 5],
    ['at the floor', { dec: 0 }, 0, 1],
    ['at the ceiling', { dec: 10 }, 9, 10],
  ])('%s', (_case, format, fewer, more) => {
    expect(fewerDecimals(format).dec).toBe(fewer);
    expect(moreDecimals(format).dec).toBe(more);
  });
});
