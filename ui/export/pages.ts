// Page sizes and the greedy page split shared by the document, the sheet
// view and the sheet's PDF.

export const PAGE_MARGIN = 48;

export type Orientation = 'portrait' | 'landscape';

/** A4 at 96 dpi, in CSS pixels. */
export function pageSize(orientation: Orientation): { width: number; height: number } {
  return orientation === 'landscape' ? { width: 1123, height: 794 } : { width: 794, height: 1123 };
}

/**
 * Index ranges [start, end) filled greedily: a page takes its first item
 * whatever its height, then more while they fit within `maxHeight`. Items
 * past `count` are asked about too and end a page only when they do not fit
 * or have no height, so one call with `count` 1 tells how many rows fit.
 */
export function splitPages(height: (index: number) => number, count: number, maxHeight: number): Array<[number, number]> {
  const pages: Array<[number, number]> = [];
  let start = 0;
  while (start < count) {
    let used = height(start);
    let end = start + 1;
    for (;;) {
      const next = height(end);
      if (typeof next !== 'number' || Number.isNaN(next) || used + next > maxHeight) break;
      used += next;
      end += 1;
    }
    pages.push([start, end]);
    start = end;
  }
  return pages;
}
