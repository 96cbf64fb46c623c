// The sheet cut into A4 pages for the page views: bands of columns that fit
// the page's width and bands of rows that fit its height, the last band of
// each filled up to the page with empty ones, and the pages running down the
// rows first, then across the columns.

import { type Orientation, PAGE_MARGIN, pageSize, splitPages } from '../../../export/pages';
import { ROW_HEADER_WIDTH } from '../gridGeometry';
import type { Rect } from '../selection';

/** The room the column headers take on a page. */
export const PAGE_HEADER_HEIGHT = 32;

export interface PageLayout {
  width: number;
  height: number;
  /** Each page's rows and columns, inclusive, in page order. */
  pages: Rect[];
}

/**
 * The pages that show `rowCount` rows and `colCount` columns (each at least
 * one); `rowHeight` and `colWidth` are asked also past the counts, for the fill.
 */
export function sheetPages(
  rowCount: number,
  colCount: number,
  rowHeight: (row: number) => number,
  colWidth: (col: number) => number,
  orientation: Orientation,
): PageLayout {
  const { width, height } = pageSize(orientation);
  const colBands = splitPages(colWidth, Math.max(1, colCount), width - 2 * PAGE_MARGIN - ROW_HEADER_WIDTH);
  const rowBands = splitPages(rowHeight, Math.max(1, rowCount), height - 2 * PAGE_MARGIN - PAGE_HEADER_HEIGHT);
  const pages: Rect[] = [];
  for (const [left, right] of colBands) {
    for (const [top, bottom] of rowBands) pages.push({ top, bottom: bottom - 1, left, right: right - 1 });
  }
  return { width, height, pages };
}
