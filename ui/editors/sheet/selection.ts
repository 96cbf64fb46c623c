// The grid's selection: an anchor and a focus cell span a rectangle; keys
// move the focus inside the shown grid, and Ctrl jumps to the edge of what
// is stored.

import { cellName } from './cells';

export interface Cell {
  r: number;
  c: number;
}

export interface Selection {
  anchor: Cell;
  focus: Cell;
}

export interface Rect {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

/** The rows and columns drawn, and the stored block (rows, widest row). */
export interface GridSize {
  rows: number;
  cols: number;
  storedRows: number;
  storedCols: number;
}

export const START: Selection = { anchor: { r: 0, c: 0 }, focus: { r: 0, c: 0 } };

export function rectOf({ anchor, focus }: Selection): Rect {
  return {
    top: Math.min(anchor.r, focus.r),
    bottom: Math.max(anchor.r, focus.r),
    left: Math.min(anchor.c, focus.c),
    right: Math.max(anchor.c, focus.c),
  };
}

export const single = (cell: Cell): Selection => ({ anchor: cell, focus: cell });

/** "B3" for one cell, "B3:D7" for more. */
export function selectionName(selection: Selection): string {
  const { top, bottom, left, right } = rectOf(selection);
  const first = cellName(top, left);
  return top === bottom && left === right ? first : `${first}:${cellName(bottom, right)}`;
}

/** The widest row of `rows`. */
export function widestRow(rows: readonly (readonly unknown[])[]): number {
  let widest = 0;
  for (const row of rows) if (row.length > widest) widest = row.length;
  return widest;
}

/** The shown size: at least 50 × 26, always 20 rows and 4 columns past what is stored, plus the extra asked for. */
export function gridSize(rows: readonly (readonly unknown[])[], extraRows: number, extraCols: number): GridSize {
  const storedCols = widestRow(rows);
  return {
    rows: Math.max(50, rows.length + 20) + extraRows,
    cols: Math.max(26, storedCols + 4) + extraCols,
    storedRows: rows.length,
    storedCols,
  };
}

export type Arrow = 'ArrowUp' | 'ArrowDown' | 'ArrowLeft' | 'ArrowRight';

const clamp = (n: number, low: number, high: number) => Math.min(high, Math.max(low, n));

/** The focus after an arrow key; `jump` goes to the first or last stored row or column that way. */
export function arrowTarget(focus: Cell, key: Arrow, size: GridSize, jump: boolean): Cell {
  const lastRow = Math.max(0, size.storedRows - 1);
  const lastCol = Math.max(0, size.storedCols - 1);
  switch (key) {
    case 'ArrowUp':
      return { r: jump ? 0 : clamp(focus.r - 1, 0, size.rows - 1), c: focus.c };
    case 'ArrowDown':
      return { r: jump ? lastRow : clamp(focus.r + 1, 0, size.rows - 1), c: focus.c };
    case 'ArrowLeft':
      return { r: focus.r, c: jump ? 0 : clamp(focus.c - 1, 0, size.cols - 1) };
    case 'ArrowRight':
      return { r: focus.r, c: jump ? lastCol : clamp(focus.c + 1, 0, size.cols - 1) };
  }
}

/** A cell moved by a step and kept inside the shown grid. */
export function stepped(cell: Cell, dr: number, dc: number, size: GridSize): Cell {
  return { r: clamp(cell.r + dr, 0, size.rows - 1), c: clamp(cell.c + dc, 0, size.cols - 1) };
}

/** The selection clipped to the stored block; null when none of it is stored. */
export function storedPart(rect: Rect, rows: readonly (readonly unknown[])[]): Rect | null {
  const bottom = Math.min(rect.bottom, rows.length - 1);
  const right = Math.min(rect.right, widestRow(rows) - 1);
  return bottom < rect.top || right < rect.left ? null : { ...rect, bottom, right };
}
