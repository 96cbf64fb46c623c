// The sheet PDF as poppler reads it: page sizes for both orientations, the
// title, shown values with decimal commas, column bands at half scale, a row
// taller than a page continued, pictures and the chart pages, the empty sheet,
// and no empty pages up to a picture placed far out.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import type { ExportPicture } from '../../../export/exportDocument';
import { pngOf } from '../../../export/exportFixture';
import type { Orientation } from '../../../export/pages';
import type { Sheet } from '../sheetContent';
import { pdfChartSize, sheetToPdf } from './sheetToPdf';

const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-sheet-pdf-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const sheetOf = (rows: string[][], extra: Partial<Sheet> = {}): Sheet => ({ rows, widths: {}, fmt: {}, charts: [], ...extra });

let written = 0;
function pdfFile(sheet: Sheet, orientation: Orientation = 'portrait', pictures = new Map<string, ExportPicture>(), charts: ExportPicture[] = []): string {
  written += 1;
  const file = path.join(folder, `sheet-${written}.pdf`);
  writeFileSync(file, Buffer.concat(sheetToPdf(sheet, 'Regnskab 2026', orientation, pictures, charts)));
  return file;
}

const run = (tool: string, ...args: string[]) => execFileSync(tool, args, { encoding: 'utf8' });
const pageCount = (file: string) => Number(/^Pages:\s+(\d+)$/m.exec(run('pdfinfo', file))?.[1]);
const pageText = (file: string, pageNumber: number) => run('pdftotext', '-f', String(pageNumber), '-l', String(pageNumber), '-layout', file, '-');
/** pdfimages' list: the page and the pixel size of each drawn picture. */
const images = (file: string) =>
  run('pdfimages', '-list', file)
    .trim()
    .split('\n')
    .slice(2)
    .map((row) => row.trim().split(/\s+/))
    .map((fields) => ({ page: Number(fields[0]), width: Number(fields[3]), height: Number(fields[4]) }));

describe('pages', () => {
  it.each([
    ['portrait', '595.5 x 842.25'],
    ['landscape', '842.25 x 595.5'],
  ] as const)('%s pages are A4 (%s pt) and carry the title', (orientation, size) => {
    const info = run('pdfinfo', pdfFile(sheetOf([['1']]), orientation));
    expect(info).toMatch(new RegExp(`^Page size:\\s+${size.replace(/\./g, '\\.')} pts`, 'm'));
    expect(info).toMatch(/^Title:\s+Regnskab 2026$/m);
  });

  it('gives a sheet with neither cells nor charts one empty page', () => {
    const file = pdfFile(sheetOf([]));
    expect(pageCount(file)).toBe(1);
    expect(run('pdftotext', file, '-').trim()).toBe('');
  });
});

describe('the grid', () => {
  it('prints the shown values, with decimal commas and formats', () => {
    const sheet = sheetOf(
      [
        ['Vare', 'Pris', 'Andel'],
        ['Æbler', '12,5', '0,25'],
        ['Pærer', '=B2*2', '=C2*2'],
        ['I alt', '=SUM(B2:B3)', '=1/0'],
      ],
      { fmt: { '1:2': { num: 'percent' }, '2:2': { num: 'percent', dec: 1 }, '3:1': { num: 'currency', bold: true } } },
    );
    const text = pageText(pdfFile(sheet), 1);
    for (const shown of ['Vare', 'Æbler', '12,5', '25 %', '50,0 %', '37,50 kr.', '#DIV/0!']) expect(text).toContain(shown);
  });

  it('splits 30 columns of 150 px over column bands at half scale, down first then across', () => {
    const rows = Array.from({ length: 10 }, (_, r) => Array.from({ length: 30 }, (_, c) => `R${r + 1}K${c + 1}`));
    const file = pdfFile(sheetOf(rows));
    // At scale 0,5 a band is 698 / 0,5 = 1396 px: nine columns of 150 px.
    expect(pageCount(file)).toBe(4);
    expect(pageText(file, 1)).toMatch(/\bR1K9\b/);
    expect(pageText(file, 1)).not.toMatch(/\bR1K10\b/);
    expect(pageText(file, 2)).toMatch(/\bR1K10\b/);
    expect(pageText(file, 4)).toMatch(/\bR10K30\b/);
    // Landscape pages hold 1027 / 0,5 = 2054 px: thirteen columns.
    const wide = pdfFile(sheetOf(rows), 'landscape');
    expect(pageCount(wide)).toBe(3);
    expect(pageText(wide, 1)).toMatch(/\bR1K13\b/);
    expect(pageText(wide, 1)).not.toMatch(/\bR1K14\b/);
  });

  it('continues a row taller than a page on the next pages and loses none of its lines', () => {
    const tall = Array.from({ length: 90 }, (_, k) => `linje ${k + 1}`).join('\n');
    const file = pdfFile(sheetOf([['før'], [tall, 'ved siden af'], ['efter']]));
    const pages = pageCount(file);
    expect(pages).toBeGreaterThanOrEqual(2);
    const all = run('pdftotext', file, '-');
    for (let k = 1; k <= 90; k += 1) expect(all).toMatch(new RegExp(`linje ${k}\\b`));
    expect(pageText(file, 1)).toContain('før');
    expect(pageText(file, pages)).toContain('efter');
  });
});

describe('pictures and charts', () => {
  it('draws a loaded picture on the page of its rows, leaves out one not loaded, and puts each chart on the pages after', () => {
    const rows = Array.from({ length: 60 }, (_, r) => [String(r + 1)]);
    const sheet = sheetOf(rows, { images: ['foto', 'gone'], imagePos: { foto: { x: 100, y: 32 + 45 * 30, w: 200 } } });
    const size = pdfChartSize('portrait');
    const chart = pngOf(size.w * 2, size.h * 2);
    const file = pdfFile(sheet, 'portrait', new Map([['foto', pngOf(400, 200)]]), [chart, chart, chart]);
    // 60 rows of 30 px over pages of 1027 px: 34 rows, then 26; the picture starts in row 46.
    expect(pageCount(file)).toBe(2 + 2);
    const drawn = images(file);
    expect(drawn[0]).toEqual({ page: 2, width: 400, height: 200 });
    // Two charts of 698 × 419 px fit one page with 24 px between them; the third goes on.
    expect(drawn.slice(1).map((image) => image.page)).toEqual([3, 3, 4]);
    expect(size).toEqual({ w: 698, h: 419 });
  });

  it.each([
    // One across and down from the only cell: two pages, not the grid of empty ones between.
    [{ x: 3000, y: 3000 }, 2],
    // A million px out each way gave a million empty pages, and the writer ran out of memory.
    [{ x: 1_000_000, y: 1_000_000 }, 2],
  ])('prints only the pages that hold something when a picture lies far out (%o)', (at, pages) => {
    const sheet = sheetOf([['1']], { images: ['foto'], imagePos: { foto: { ...at, w: 200 } } });
    const file = pdfFile(sheet, 'portrait', new Map([['foto', pngOf(400, 200)]]));
    expect(pageCount(file)).toBe(pages);
    expect(pageText(file, 1)).toContain('1');
    expect(images(file).map((image) => image.page)).toEqual([2]);
  });

  it('ends a band before the row of a picture that would be cut at its end', () => {
    const rows = Array.from({ length: 60 }, (_, r) => [String(r + 1)]);
    // Starts in row 31 (900 px down) and is 300 px high: rows 1-34 would cut it.
    const sheet = sheetOf(rows, { images: ['foto'], imagePos: { foto: { x: 48, y: 32 + 900, w: 300 } } });
    const file = pdfFile(sheet, 'portrait', new Map([['foto', pngOf(300, 300)]]));
    expect(pageText(file, 1)).toMatch(/\b30\b/);
    expect(pageText(file, 1)).not.toMatch(/\b31\b/);
    expect(pageText(file, 2)).toMatch(/\b31\b/);
    expect(images(file)).toEqual([{ page: 2, width: 300, height: 300 }]);
  });

  it('packs a chart picture, so a chart page weighs kilobytes and not the megabytes of its pixels', () => {
    const size = pdfChartSize('portrait');
    const file = pdfFile(sheetOf([['1']]), 'portrait', new Map(), [pngOf(size.w * 2, size.h * 2)]);
    // The chart's pixels, unpacked: 1396 × 838 × 3 bytes, about 3.5 MB.
    expect(statSync(file).size).toBeLessThan(200_000);
  });

  it('starts with the charts when the grid is empty', () => {
    const size = pdfChartSize('landscape');
    const file = pdfFile(sheetOf([]), 'landscape', new Map(), [pngOf(size.w * 2, size.h * 2)]);
    expect(pageCount(file)).toBe(1);
    expect(images(file)).toEqual([{ page: 1, width: size.w * 2, height: size.h * 2 }]);
    expect(size).toEqual({ w: 1027, h: 337 });
  });
});
