// A sheet as an Excel workbook, its SpreadsheetML written here: real
// formulas with their computed values, styles, number formats, column widths,
// row heights, and the floating pictures and charts as pictures. Only stored
// cells and format entries are visited, so a format far down the sheet costs
// one cell, not the empty rectangle above it.

import JSZip from 'jszip';
import type { ExportPicture } from '../../../export/exportDocument';
import { type CellFormat, formatValue } from '../cellFormat';
import { cellName, isFormula } from '../cells';
import { type CellValue, isError } from '../cellValue';
import { computeSheet } from '../computeSheet';
import { englishErrorCode } from '../errorCodes';
import { excelFormula } from '../excelFormula';
import { cellKey, DEFAULT_COLUMN_WIDTH, type Sheet } from '../sheetContent';
import { cellLineCount } from './cellLines';
import { placedPictures } from './placedPictures';
import { WorkbookStyles } from './xlsxStyles';
import { xmlText } from './xmlText';

/** A chart drawn as a picture for the workbook. */
export interface ChartPicture {
  png: Uint8Array;
  w: number;
  h: number;
}

const DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
const MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main';
const RELATIONSHIPS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const PACKAGE_RELATIONSHIPS = 'http://schemas.openxmlformats.org/package/2006/relationships';
const EMU_PER_PX = 9525;
const ROW_PX = 30;
const LINE_PX = 18;
const PICTURE_GAP = 24;

/** Apostrophes and spaces at either end: other programs refuse a name that begins or ends with an apostrophe. */
const ENDS = /^[\s']+|[\s']+$/g;

/** Other programs refuse a sheet name with these characters, longer than 31, or with an apostrophe at an end. */
export function sheetName(title: string): string {
  const name = title.replace(/[\\/?*[\]:]/g, ' ').replace(ENDS, '').slice(0, 31).replace(ENDS, '');
  return name === '' ? 'Ark1' : name;
}

/** A column's width in the file's unit (characters of the default font) for its width in px. */
export function columnWidthChars(px: number): string {
  return ((px - 5) / 7).toFixed(2);
}

/** What one line of the default font (Calibri 11) takes in the other program. */
const FONT_LINE_POINTS = 15;

/**
 * A row's height in points for the most lines one of its cells shows: the
 * grid's own height, but never less than the lines take in the default
 * font, whose lines are taller than the grid's, so many lines are not cut.
 */
export function rowHeightPoints(lines: number): number {
  return Math.max(0.75 * (ROW_PX + LINE_PX * (lines - 1)), FONT_LINE_POINTS * lines);
}

const numberText = (value: number) => String(value).toUpperCase();

/** A format counts when it sets anything. */
const isSetFormat = (format: CellFormat | undefined): format is CellFormat =>
  !!format && Object.values(format).some((value) => value !== null && value !== undefined && value !== false);

/** The written cells, by row in order, each row's columns in order. */
function writtenCells(sheet: Sheet): Array<[number, number[]]> {
  const byRow = new Map<number, number[]>();
  const add = (r: number, c: number) => {
    const row = byRow.get(r);
    if (row) row.push(c);
    else byRow.set(r, [c]);
  };
  sheet.rows.forEach((row, r) => row.forEach((input, c) => input !== '' && add(r, c)));
  for (const [key, format] of Object.entries(sheet.fmt)) {
    if (!isSetFormat(format)) continue;
    const [r, c] = key.split(':').map(Number);
    if ((sheet.rows[r]?.[c] ?? '') === '') add(r, c);
  }
  return [...byRow]
    .sort(([a], [b]) => a - b)
    .map(([r, columns]) => [r, columns.sort((a, b) => a - b)]);
}

function cellXml(ref: string, style: number, input: string, value: CellValue): string {
  const formula = isFormula(input) ? excelFormula(input) : undefined;
  const f = formula === undefined ? '' : `<f>${xmlText(formula)}</f>`;
  const head = `<c r="${ref}" s="${style}"`;
  if (value === null || value === undefined || (value === '' && !f)) return f ? `${head}>${f}</c>` : `${head}/>`;
  if (typeof value === 'number') return `${head}>${f}<v>${numberText(value)}</v></c>`;
  if (typeof value === 'boolean') return `${head} t="b">${f}<v>${value ? 1 : 0}</v></c>`;
  if (isError(value)) return `${head} t="e">${f}<v>${englishErrorCode(value)}</v></c>`;
  if (f) return `${head} t="str">${f}<v>${xmlText(value)}</v></c>`;
  return `${head} t="inlineStr"><is><t xml:space="preserve">${xmlText(value)}</t></is></c>`;
}

/** Where a length along the columns (rows) lands: the index of the one it falls in and the rest inside it. */
function indexAndOffset(length: number, sizeOf: (index: number) => number): [number, number] {
  let index = 0;
  let rest = length;
  while (rest >= sizeOf(index)) {
    rest -= sizeOf(index);
    index += 1;
  }
  return [index, rest];
}

interface Anchored {
  x: number;
  y: number;
  w: number;
  h: number;
  bytes: Uint8Array;
  extension: 'png' | 'jpeg';
}

function drawingXml(anchored: readonly Anchored[], columnPx: (c: number) => number, rowPx: (r: number) => number): string {
  const anchors = anchored.map((picture, index) => {
    const n = index + 1;
    const [col, colOff] = indexAndOffset(picture.x, columnPx);
    const [row, rowOff] = indexAndOffset(picture.y, rowPx);
    const cx = Math.round(picture.w * EMU_PER_PX);
    const cy = Math.round(picture.h * EMU_PER_PX);
    return (
      `<xdr:oneCellAnchor><xdr:from><xdr:col>${col}</xdr:col><xdr:colOff>${Math.round(colOff * EMU_PER_PX)}</xdr:colOff>` +
      `<xdr:row>${row}</xdr:row><xdr:rowOff>${Math.round(rowOff * EMU_PER_PX)}</xdr:rowOff></xdr:from><xdr:ext cx="${cx}" cy="${cy}"/>` +
      `<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="${n}" name="Billede ${n}"/><xdr:cNvPicPr><a:picLocks noChangeAspect="1"/></xdr:cNvPicPr></xdr:nvPicPr>` +
      `<xdr:blipFill><a:blip r:embed="rId${n}"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>` +
      `<xdr:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="${cx}" cy="${cy}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>` +
      '<xdr:clientData/></xdr:oneCellAnchor>'
    );
  });
  return (
    `${DECLARATION}<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" ` +
    `xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="${RELATIONSHIPS}">${anchors.join('')}</xdr:wsDr>`
  );
}

const relationships = (items: ReadonlyArray<[type: string, target: string]>) =>
  `${DECLARATION}<Relationships xmlns="${PACKAGE_RELATIONSHIPS}">${items
    .map(([type, target], index) => `<Relationship Id="rId${index + 1}" Type="${RELATIONSHIPS}/${type}" Target="${target}"/>`)
    .join('')}</Relationships>`;

/**
 * The workbook's bytes. Pictures not in `pictures` are left out; charts
 * follow below the grid and the pictures, one under the other.
 */
export async function sheetToXlsx(
  sheet: Sheet,
  title: string,
  pictures: ReadonlyMap<string, ExportPicture>,
  chartPictures: readonly ChartPicture[],
): Promise<Uint8Array> {
  const values = computeSheet(sheet.rows);
  const styles = new WorkbookStyles();
  const widthPx = (c: number) => sheet.widths[String(c)] ?? DEFAULT_COLUMN_WIDTH;

  const cells = writtenCells(sheet);
  const rowLines = new Map<number, number>();
  let widest = 0;
  const rowXml: string[] = [];
  for (const [r, columns] of cells) {
    let lines = 1;
    const parts: string[] = [];
    for (const c of columns) {
      const input = sheet.rows[r]?.[c] ?? '';
      const value = values[r]?.[c] ?? null;
      const format = sheet.fmt[cellKey(r, c)];
      parts.push(cellXml(cellName(r, c), styles.indexFor(format, value), input, value));
      const shown = formatValue(value, format);
      if (shown !== '') lines = Math.max(lines, cellLineCount(shown, format, widthPx(c)));
      widest = Math.max(widest, c + 1);
    }
    rowLines.set(r, lines);
    rowXml.push(`<row r="${r + 1}" ht="${rowHeightPoints(lines)}" customHeight="1">${parts.join('')}</row>`);
  }
  for (const row of sheet.rows) widest = Math.max(widest, row.length);
  const rowPx = (r: number) => ROW_PX + LINE_PX * ((rowLines.get(r) ?? 1) - 1);

  // Pictures at their grid places, then the charts under everything else.
  const anchored: Anchored[] = placedPictures(sheet, pictures).map(({ picture, x, y, w, h }) => ({
    x,
    y,
    w,
    h,
    bytes: picture.bytes,
    extension: picture.type === 'JPEG' ? 'jpeg' : 'png',
  }));
  const rowCount = Math.max(sheet.rows.length, cells.length > 0 ? cells[cells.length - 1][0] + 1 : 0);
  let rowsBottom = rowCount * ROW_PX;
  for (const lines of rowLines.values()) rowsBottom += LINE_PX * (lines - 1);
  let chartTop = Math.max(rowsBottom, ...anchored.map((picture) => picture.y + picture.h)) + PICTURE_GAP;
  for (const chart of chartPictures) {
    anchored.push({ x: 0, y: chartTop, w: chart.w, h: chart.h, bytes: chart.png, extension: 'png' });
    chartTop += chart.h + PICTURE_GAP;
  }

  let columnCount = widest;
  const rightmost = Math.max(0, ...anchored.map((picture) => picture.x + picture.w));
  for (let total = 0, c = 0; c < columnCount || total < rightmost; c += 1) {
    total += widthPx(c);
    columnCount = Math.max(columnCount, c + 1);
  }
  const cols = Array.from({ length: columnCount }, (_, c) => `<col min="${c + 1}" max="${c + 1}" width="${columnWidthChars(widthPx(c))}" customWidth="1"/>`);

  const hasPictures = anchored.length > 0;
  const worksheet =
    `${DECLARATION}<worksheet xmlns="${MAIN}" xmlns:r="${RELATIONSHIPS}">` +
    '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr><sheetFormatPr defaultRowHeight="22.5" customHeight="1"/>' +
    (cols.length > 0 ? `<cols>${cols.join('')}</cols>` : '') +
    `<sheetData>${rowXml.join('')}</sheetData>` +
    '<pageMargins left="0.5" right="0.5" top="0.5" bottom="0.5" header="0.3" footer="0.3"/>' +
    '<pageSetup paperSize="9" fitToWidth="1" fitToHeight="0"/>' +
    (hasPictures ? '<drawing r:id="rId1"/>' : '') +
    '</worksheet>';

  const zip = new JSZip();
  zip.file(
    '[Content_Types].xml',
    `${DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">` +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      '<Default Extension="png" ContentType="image/png"/><Default Extension="jpeg" ContentType="image/jpeg"/>' +
      '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
      '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' +
      '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>' +
      (hasPictures ? '<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>' : '') +
      '</Types>',
  );
  zip.file('_rels/.rels', relationships([['officeDocument', 'xl/workbook.xml']]));
  zip.file(
    'xl/workbook.xml',
    `${DECLARATION}<workbook xmlns="${MAIN}" xmlns:r="${RELATIONSHIPS}"><sheets><sheet name="${xmlText(sheetName(title))}" sheetId="1" r:id="rId1"/></sheets>` +
      '<calcPr fullCalcOnLoad="1"/></workbook>',
  );
  zip.file('xl/_rels/workbook.xml.rels', relationships([['worksheet', 'worksheets/sheet1.xml'], ['styles', 'styles.xml']]));
  zip.file('xl/worksheets/sheet1.xml', worksheet);
  zip.file('xl/styles.xml', `${DECLARATION}${styles.xml()}`);
  if (hasPictures) {
    zip.file('xl/worksheets/_rels/sheet1.xml.rels', relationships([['drawing', '../drawings/drawing1.xml']]));
    zip.file('xl/drawings/drawing1.xml', drawingXml(anchored, widthPx, rowPx));
    zip.file('xl/drawings/_rels/drawing1.xml.rels', relationships(anchored.map((picture, index) => ['image', `../media/image${index + 1}.${picture.extension}`])));
    anchored.forEach((picture, index) => zip.file(`xl/media/image${index + 1}.${picture.extension}`, picture.bytes));
  }
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE' });
}
