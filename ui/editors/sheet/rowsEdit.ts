// Changes to the stored rows that the editor makes. Each returns new rows and
// keeps every untouched row array as it was, so that a commit on a big sheet
// copies only what it changes and the grid's row measures stay valid.

import type { CellFormat } from './cellFormat';
import type { Rect } from './selection';
import { cellKey, MAX_COLUMNS, MAX_ROWS } from './sheetContent';

/** The rows without trailing empty cells and rows; a row that needs no trimming is the same array. */
export function trimKeeping(rows: readonly string[][]): string[][] {
  const out: string[][] = [];
  for (const row of rows) {
    let end = row.length;
    while (end > 0 && row[end - 1] === '') end -= 1;
    out.push(end === row.length ? row : row.slice(0, end));
  }
  let rowEnd = out.length;
  while (rowEnd > 0 && out[rowEnd - 1].length === 0) rowEnd -= 1;
  out.length = rowEnd;
  return out;
}

/** New rows with `block` written from `top`, `left`; rows and cells are added as needed, within the sheet's limits. */
export function writeBlock(rows: readonly string[][], top: number, left: number, block: readonly (readonly string[])[]): string[][] {
  const out = rows.slice();
  const height = Math.min(block.length, MAX_ROWS - top);
  for (let dr = 0; dr < height; dr++) {
    const r = top + dr;
    while (out.length <= r) out.push([]);
    const row = out[r].slice();
    const cells = block[dr].slice(0, Math.max(0, MAX_COLUMNS - left));
    while (row.length < left + cells.length) row.push('');
    cells.forEach((input, dc) => {
      row[left + dc] = input;
    });
    out[r] = row;
  }
  return out;
}

/** New rows with the inputs inside `rect` emptied; rows outside it stay as they are. */
export function clearRect(rows: readonly string[][], rect: Rect): string[][] {
  const out = rows.slice();
  for (let r = rect.top; r <= Math.min(rect.bottom, out.length - 1); r++) {
    const row = out[r];
    if (row.length <= rect.left) continue;
    const copy = row.slice();
    for (let c = rect.left; c <= Math.min(rect.right, copy.length - 1); c++) copy[c] = '';
    out[r] = copy;
  }
  return out;
}

/**
 * Formats with `change` applied to the cells of `rect`, but only up to one
 * row past the stored rows and one column past the widest row: a whole
 * column selected makes no entries for thousands of empty cells.
 */
export function formatRect(
  fmt: Record<string, CellFormat>,
  rect: Rect,
  stored: { rows: number; cols: number },
  change: (format: CellFormat) => CellFormat,
): Record<string, CellFormat> {
  const out = { ...fmt };
  const bottom = Math.min(rect.bottom, stored.rows);
  const right = Math.min(rect.right, stored.cols);
  for (let r = rect.top; r <= bottom; r++) {
    for (let c = rect.left; c <= right; c++) {
      const key = cellKey(r, c);
      out[key] = change(out[key] ?? {});
    }
  }
  return out;
}
