// A sheet as PDF pages that look like its grid: cells with borders, fills,
// fonts and alignment, scaled to fit the page width down to one half, split
// into bands of rows and of columns, the floating pictures where they lie on
// the grid, and the charts on pages of their own after it. A row taller than
// a page goes on over the next pages instead of being cut off.

import type { jsPDF } from 'jspdf';
import type { ExportPicture } from '../../../export/exportDocument';
import { type Orientation, PAGE_MARGIN, pageSize, splitPages } from '../../../export/pages';
import { PdfPictures } from '../../../export/pdfPictures';
import { pdfSafe } from '../../../export/pdfSafe';
import { alignFor, formatValue } from '../cellFormat';
import { computeSheet } from '../computeSheet';
import { cellKey, DEFAULT_COLUMN_WIDTH, type Sheet } from '../sheetContent';
import { CELL_FONT_SIZE, cellLines, fontStyle, pxDocument } from './cellLines';
import { placedPictures } from './placedPictures';

const ROW_PX = 30;
const LINE_PX = 17;
const FIRST_BASELINE = 19;
const TEXT_INSET = 7;
const CHART_GAP = 24;
const BORDER: [number, number, number] = [200, 200, 200];
const TEXT: [number, number, number] = [30, 30, 30];

/** The size the charts of a sheet PDF are drawn at on pages of `orientation`. */
export function pdfChartSize(orientation: Orientation): { w: number; h: number } {
  const page = pageSize(orientation);
  const w = page.width - 2 * PAGE_MARGIN;
  const innerHeight = page.height - 2 * PAGE_MARGIN;
  return { w, h: Math.round(Math.min(0.6 * w, innerHeight / 2 - 12)) };
}

/** A row, or the part of a row that fits on one page: lines [from, from + count) of its cells. */
interface RowPiece {
  row: number;
  from: number;
  count: number;
  height: number;
  top: number;
}

/**
 * The sheet's PDF file in parts. `pictures` are the loaded floating pictures (the
 * others are left out); `charts` the charts with data, drawn at
 * `pdfChartSize` of the orientation.
 */
export function sheetToPdf(
  sheet: Sheet,
  title: string,
  orientation: Orientation,
  pictures: ReadonlyMap<string, ExportPicture>,
  charts: readonly ExportPicture[] = [],
): Uint8Array[] {
  const page = pageSize(orientation);
  const pdf = pxDocument(orientation, [page.width, page.height]);
  pdf.setProperties({ title });
  const drawn = new PdfPictures(pdf);
  const innerWidth = page.width - 2 * PAGE_MARGIN;
  const innerHeight = page.height - 2 * PAGE_MARGIN;

  const values = computeSheet(sheet.rows);
  const widthOf = (c: number) => sheet.widths[String(c)] ?? DEFAULT_COLUMN_WIDTH;
  const placed = placedPictures(sheet, pictures);

  // A loop, not a spread: WebKit takes at most 65,536 arguments and a sheet holds up to 100,000 rows.
  let columnCount = 0;
  for (const row of sheet.rows) columnCount = Math.max(columnCount, row.length);
  const rightmost = Math.max(0, ...placed.map((picture) => picture.x + picture.w));
  const columnLeft = [0];
  for (let c = 0; c < columnCount || columnLeft[c] < rightmost; c += 1) {
    columnLeft.push(columnLeft[c] + widthOf(c));
    columnCount = Math.max(columnCount, c + 1);
  }
  const totalWidth = columnLeft[columnCount];
  const scale = totalWidth > 0 ? Math.min(1, Math.max(0.5, innerWidth / totalWidth)) : 1;
  const pageRows = innerHeight / scale;

  // Each cell's lines, and each row cut into pieces no taller than a page.
  const lines = new Map<string, string[]>();
  const linesOf = (r: number, c: number) => lines.get(cellKey(r, c)) ?? [];
  const pieces: RowPiece[] = [];
  const linesPerPage = Math.max(1, Math.floor((pageRows - ROW_PX) / LINE_PX) + 1);
  const addRow = (r: number) => {
    let most = 1;
    (sheet.rows[r] ?? []).forEach((_, c) => {
      const value = values[r]?.[c] ?? null;
      const format = sheet.fmt[cellKey(r, c)];
      const shown = pdfSafe(formatValue(value, format));
      if (shown === '') return;
      const cell = cellLines(shown, fontStyle(format), widthOf(c), pdf);
      lines.set(cellKey(r, c), cell);
      most = Math.max(most, cell.length);
    });
    for (let from = 0; from < most; from += linesPerPage) {
      const count = Math.min(linesPerPage, most - from);
      const top = pieces.length > 0 ? pieces[pieces.length - 1].top + pieces[pieces.length - 1].height : 0;
      pieces.push({ row: r, from, count, height: ROW_PX + LINE_PX * (count - 1), top });
    }
  };
  sheet.rows.forEach((_, r) => addRow(r));
  const lowest = Math.max(0, ...placed.map((picture) => picture.y + picture.h));
  const bottomOf = () => (pieces.length > 0 ? pieces[pieces.length - 1].top + pieces[pieces.length - 1].height : 0);
  for (let r = sheet.rows.length; bottomOf() < lowest; r += 1) addRow(r);
  const pieceTop = (p: number) => (p < pieces.length ? pieces[p].top : bottomOf());

  // Bands of rows down the pages; a picture that would be cut by a band's end starts the next band.
  const rowBands: Array<[number, number]> = [];
  for (let start = 0; start < pieces.length; ) {
    const [[, fit]] = splitPages((i) => pieces[start + i]?.height, 1, pageRows);
    let end = start + fit;
    for (const picture of placed) {
      const at = pieces.findIndex((piece) => picture.y >= piece.top && picture.y < piece.top + piece.height);
      if (at > start && at < end && picture.y + picture.h > pieceTop(end) && picture.h <= pageRows) end = at;
    }
    rowBands.push([start, end]);
    start = end;
  }
  const columnBands = splitPages(widthOf, columnCount, innerWidth / scale);

  /** Whether a picture starts in the rows of pieces p1..p2 and reaches into columns c1..c2. */
  const onBand = (picture: (typeof placed)[number], [p1, p2]: [number, number], [c1, c2]: [number, number]) =>
    picture.y >= pieceTop(p1) && picture.y < pieceTop(p2) && picture.x < columnLeft[Math.min(c2, columnCount)] && picture.x + picture.w > columnLeft[c1];

  let pages = 0;
  const newPage = () => {
    if (pages > 0) pdf.addPage([page.width, page.height], orientation);
    pages += 1;
  };
  // Only pages that hold something are printed: a picture placed far out
  // would otherwise bring a grid of empty pages up to it (a million of them
  // for one at 1,000,000 px across and down).
  const bandOfPiece: number[] = [];
  rowBands.forEach(([p1, p2], band) => {
    for (let p = p1; p < p2; p += 1) bandOfPiece[p] = band;
  });
  const piecesOfRow = new Map<number, number[]>();
  pieces.forEach((piece, p) => piecesOfRow.set(piece.row, [...(piecesOfRow.get(piece.row) ?? []), p]));
  const bandOfColumn: number[] = [];
  columnBands.forEach(([c1, c2], band) => {
    for (let c = c1; c < c2; c += 1) bandOfColumn[c] = band;
  });
  const filled = new Set<string>();
  const mark = (rowBand: number | undefined, columnBand: number | undefined) => {
    if (rowBand !== undefined && columnBand !== undefined) filled.add(`${rowBand}:${columnBand}`);
  };
  const markCell = (r: number, c: number) => {
    for (const p of piecesOfRow.get(r) ?? []) mark(bandOfPiece[p], bandOfColumn[c]);
  };
  for (const key of lines.keys()) markCell(...(key.split(':').map(Number) as [number, number]));
  for (const [key, format] of Object.entries(sheet.fmt)) {
    if (format.fill) markCell(...(key.split(':').map(Number) as [number, number]));
  }
  rowBands.forEach((rows, rowBand) => {
    columnBands.forEach((columns, columnBand) => {
      if (placed.some((picture) => onBand(picture, rows, columns))) mark(rowBand, columnBand);
    });
  });
  if (filled.size === 0) mark(0, 0);

  columnBands.forEach(([c1, c2], columnBand) => {
    rowBands.forEach(([p1, p2], rowBand) => {
      if (!filled.has(`${rowBand}:${columnBand}`)) return;
      newPage();
      const x0 = PAGE_MARGIN - columnLeft[c1] * scale;
      const y0 = PAGE_MARGIN - pieceTop(p1) * scale;
      for (let p = p1; p < p2; p += 1) drawPiece(pdf, sheet, values, pieces[p], c1, Math.min(c2, columnCount), columnLeft, x0, y0, scale, linesOf);
      for (const picture of placed) {
        if (!onBand(picture, [p1, p2], [c1, c2])) continue;
        const size = Math.min(scale, innerHeight / picture.h);
        drawn.draw(picture.id, picture.picture, x0 + picture.x * scale, y0 + picture.y * scale, picture.w * size, picture.h * size);
      }
    });
  });

  let y = 0;
  charts.forEach((chart, index) => {
    const { w, h } = pdfChartSize(orientation);
    if (index === 0 || y + CHART_GAP + h > PAGE_MARGIN + innerHeight) {
      newPage();
      y = PAGE_MARGIN;
    } else {
      y += CHART_GAP;
    }
    drawn.draw(`chart-${index}`, chart, PAGE_MARGIN, y, w, h);
    y += h;
  });
  return drawn.output();
}

function drawPiece(
  pdf: jsPDF,
  sheet: Sheet,
  values: ReturnType<typeof computeSheet>,
  piece: RowPiece,
  c1: number,
  c2: number,
  columnLeft: readonly number[],
  x0: number,
  y0: number,
  scale: number,
  linesOf: (r: number, c: number) => string[],
): void {
  const top = y0 + piece.top * scale;
  const height = piece.height * scale;
  pdf.setLineWidth(Math.max(0.5, scale));
  pdf.setDrawColor(...BORDER);
  for (let c = c1; c < c2; c += 1) {
    const left = x0 + columnLeft[c] * scale;
    const width = (columnLeft[c + 1] - columnLeft[c]) * scale;
    const format = sheet.fmt[cellKey(piece.row, c)];
    const fill = format?.fill && /^#[0-9a-fA-F]{6}$/.test(format.fill) ? format.fill : undefined;
    if (fill) {
      pdf.setFillColor(fill);
      pdf.rect(left, top, width, height, 'FD');
    } else {
      pdf.rect(left, top, width, height, 'S');
    }
    const cellLinesShown = linesOf(piece.row, c).slice(piece.from, piece.from + piece.count);
    if (cellLinesShown.length === 0) continue;
    const align = format?.align ?? alignFor(values[piece.row]?.[c] ?? null);
    const x = align === 'left' ? left + TEXT_INSET * scale : align === 'right' ? left + width - TEXT_INSET * scale : left + width / 2;
    pdf.setFont('helvetica', fontStyle(format));
    pdf.setFontSize(CELL_FONT_SIZE * scale);
    pdf.setTextColor(...TEXT);
    cellLinesShown.forEach((line, k) => {
      pdf.text(line, x, top + (FIRST_BASELINE + LINE_PX * k) * scale, { align });
    });
  }
}
