// The page split of the page views: column bands by width, row bands by
// height, the last of each filled up to the page, pages down the rows first.
import { describe, expect, it } from 'vitest';
import { sheetPages } from './sheetPages';

const rows30 = () => 30;
const cols150 = () => 150;

describe('sheetPages', () => {
  it('puts two 300 px columns on a portrait page (600 ≤ 650) and fills the last band with 150 px ones', () => {
    const widths = [300, 300, 300];
    const { pages } = sheetPages(1, 3, rows30, (c) => widths[c] ?? 150, 'portrait');
    expect(pages.map((page) => [page.left, page.right])).toEqual([
      [0, 1],
      [2, 4],
    ]);
  });

  it('fills a page with 33 rows of 30 px in portrait (995 px) and 22 in landscape (666 px), four and six columns of 150 px', () => {
    expect(sheetPages(1, 1, rows30, cols150, 'portrait').pages).toEqual([{ top: 0, bottom: 32, left: 0, right: 3 }]);
    expect(sheetPages(1, 1, rows30, cols150, 'landscape').pages).toEqual([{ top: 0, bottom: 21, left: 0, right: 5 }]);
  });

  it('runs down the rows first, then across the column bands', () => {
    const { pages, width, height } = sheetPages(40, 5, rows30, cols150, 'portrait');
    expect([width, height]).toEqual([794, 1123]);
    expect(pages.map((page) => `${page.top}-${page.bottom}/${page.left}-${page.right}`)).toEqual([
      '0-32/0-3',
      '33-65/0-3',
      '0-32/4-7',
      '33-65/4-7',
    ]);
  });

  it('gives a row taller than the page a page of its own', () => {
    const heights = [30, 2000, 30];
    const { pages } = sheetPages(3, 1, (r) => heights[r] ?? 30, cols150, 'portrait');
    expect(pages.map((page) => [page.top, page.bottom])).toEqual([
      [0, 0],
      [1, 1],
      [2, 34],
    ]);
  });
});
