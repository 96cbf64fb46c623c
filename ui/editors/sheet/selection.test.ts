// The shown grid size from what is stored, and the stored part of a selection.
import { describe, expect, it } from 'vitest';
import { gridSize, storedPart } from './selection';

describe('the shown grid', () => {
  it.each([
    ['an empty sheet', [], 0, 0, { rows: 50, cols: 26 }],
    ['a small sheet', [['a', 'b']], 0, 0, { rows: 50, cols: 26 }],
    ['40 rows and 30 columns', Array.from({ length: 40 }, () => Array(30).fill('x')), 0, 0, { rows: 60, cols: 34 }],
    ['extra rows and columns asked for', [['a']], 30, 10, { rows: 80, cols: 36 }],
  ])('%s', (_case, rows, extraRows, extraCols, expected) => {
    expect(gridSize(rows, extraRows, extraCols)).toMatchObject(expected);
  });
});

describe('the stored part of a selection', () => {
  const rows = [['a', 'b', 'c'], ['d']];
  it.each([
    ['inside', { top: 0, bottom: 1, left: 0, right: 1 }, { top: 0, bottom: 1, left: 0, right: 1 }],
    ['clipped at the last row and widest column', { top: 0, bottom: 99, left: 1, right: 99 }, { top: 0, bottom: 1, left: 1, right: 2 }],
    ['below what is stored', { top: 2, bottom: 5, left: 0, right: 0 }, null],
    ['right of what is stored', { top: 0, bottom: 0, left: 3, right: 9 }, null],
  ])('%s', (_case, rect, expected) => {
    expect(storedPart(rect, rows)).toEqual(expected);
  });
});
