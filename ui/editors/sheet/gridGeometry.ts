// Where rows and columns lie in the grid, so that only what is in view is
// drawn: offsets of every row and column, row heights estimated from the
// inputs (lines and wrapping at the column width), and the window of rows
// and columns that a scroll position shows.

import { DEFAULT_COLUMN_WIDTH } from './sheetContent';

export const ROW_HEIGHT = 30;
export const LINE_HEIGHT = 18;
export const ROW_HEADER_WIDTH = 48;
export const COLUMN_HEADER_HEIGHT = 28;
/** The average width of a character at the grid's 13.5 px font; wrapping is estimated with it. */
const CHAR_WIDTH = 7.2;
const CELL_PADDING = 12;

export function columnWidth(widths: Record<string, number>, col: number): number {
  return widths[col] ?? DEFAULT_COLUMN_WIDTH;
}

/** Lines an input takes in a column: its own lines, each wrapped at the width. Formulas are taken as one line. */
export function inputLines(input: string, width: number): number {
  if (input === '' || input.startsWith('=')) return 1;
  const perLine = Math.max(1, Math.floor((width - CELL_PADDING) / CHAR_WIDTH));
  let lines = 0;
  for (const line of input.split('\n')) lines += Math.max(1, Math.ceil(line.length / perLine));
  return lines;
}

/** A row's height: 30 px for one line, 18 px for each further line of its tallest cell. */
export function rowHeight(row: readonly string[], widths: Record<string, number>): number {
  let lines = 1;
  for (let c = 0; c < row.length; c++) {
    const input = row[c];
    if (input.length > 12 || input.includes('\n')) lines = Math.max(lines, inputLines(input, columnWidth(widths, c)));
  }
  return ROW_HEIGHT + LINE_HEIGHT * (lines - 1);
}

/**
 * Row heights kept per row array: a commit copies only the rows it changes,
 * so a big sheet measures again only those. A new widths object starts a new
 * cache, since wrapping depends on the widths.
 */
export class RowHeights {
  private cache = new WeakMap<readonly string[], number>();
  private widths: Record<string, number> | undefined;

  of(row: readonly string[] | undefined, widths: Record<string, number>): number {
    if (!row || row.length === 0) return ROW_HEIGHT;
    if (widths !== this.widths) {
      this.cache = new WeakMap();
      this.widths = widths;
    }
    let height = this.cache.get(row);
    if (height === undefined) {
      height = rowHeight(row, widths);
      this.cache.set(row, height);
    }
    return height;
  }
}

/** Start offsets of `count` items and the total as the last entry. */
export function offsets(count: number, sizeOf: (index: number) => number): Float64Array {
  const out = new Float64Array(count + 1);
  for (let i = 0; i < count; i++) out[i + 1] = out[i] + sizeOf(i);
  return out;
}

/** The item that contains position `at` (clamped to the items). */
export function indexAt(starts: Float64Array, at: number): number {
  let low = 0;
  let high = starts.length - 2;
  if (high < 0) return 0;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (starts[mid] <= at) low = mid;
    else high = mid - 1;
  }
  return low;
}

/** The first and last item that show between `from` and `from + length`, with `spare` more on each side. */
export function visibleSpan(starts: Float64Array, from: number, length: number, spare: number): [number, number] {
  const last = starts.length - 2;
  const first = Math.max(0, indexAt(starts, from) - spare);
  return [first, Math.min(last, indexAt(starts, from + length) + spare)];
}
