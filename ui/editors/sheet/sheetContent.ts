// The stored sheet: reading it (whatever shape it has), writing it with its
// plain-text twin for search, and inserting or deleting rows and columns so
// that formulas, formats, widths and charts keep pointing at the same cells.
// Everything stored passes `parseSheet` first; what it keeps is clean enough
// that the grid, the preview and the exports can trust it.

import { ALIGNS, type CellFormat, decimalsOf, formatValue, NUMBER_FORMATS } from './cellFormat';
import { cellName, parseRange } from './cells';
import { computeSheet } from './computeSheet';
import type { CellValue } from './cellValue';
import { type Axis, movedPosition, shiftForInsert } from './references';

export type ChartType = 'column' | 'bar' | 'line' | 'pie' | 'scatter';

export const CHART_TYPES: ReadonlyArray<{ id: ChartType; name: string }> = [
  { id: 'column', name: 'Søjle' },
  { id: 'bar', name: 'Liggende søjle' },
  { id: 'line', name: 'Kurve' },
  { id: 'pie', name: 'Cirkel' },
  { id: 'scatter', name: 'XY-punkter' },
];

/** The width of a floating image without a stored position. */
export const DEFAULT_IMAGE_WIDTH = 320;
/**
 * Bounds on a stored picture's place and width, far beyond what a student
 * drags to: a picture a billion pixels out or wide would have every writer
 * lay out a grid or a page run up to it.
 */
export const MAX_IMAGE_OFFSET = 1_000_000;
export const MAX_IMAGE_WIDTH = 10_000;
/** A column without a stored width. */
export const DEFAULT_COLUMN_WIDTH = 150;

export interface SheetChart {
  id: string;
  range: string;
  title: string;
  type: ChartType;
}

export interface ImagePosition {
  x: number;
  y: number;
  w: number;
}

export interface Sheet {
  rows: string[][];
  widths: Record<string, number>;
  fmt: Record<string, CellFormat>;
  charts: SheetChart[];
  images?: string[];
  imagePos?: Record<string, ImagePosition>;
}

/** The most rows and columns a sheet holds; content beyond them is not kept. */
export const MAX_ROWS = 100_000;
export const MAX_COLUMNS = 10_000;
const MIN_WIDTH = 20;
const MAX_WIDTH = 2000;

export function cellKey(row: number, col: number): string {
  return `${row}:${col}`;
}

/** The row and column of a cell key inside the sheet's bounds, or undefined. */
function keyPosition(key: string): [number, number] | undefined {
  const m = /^(\d{1,6}):(\d{1,5})$/.exec(key);
  if (!m) return undefined;
  const row = Number(m[1]);
  const col = Number(m[2]);
  return row < MAX_ROWS && col < MAX_COLUMNS ? [row, col] : undefined;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function emptySheet(): Sheet {
  return { rows: [], widths: {}, fmt: {}, charts: [] };
}

function cleanFormat(value: unknown): CellFormat | undefined {
  if (!isObject(value)) return undefined;
  const format: CellFormat = {};
  if (value.bold === true || value.bold === false) format.bold = value.bold;
  if (value.italic === true || value.italic === false) format.italic = value.italic;
  if (ALIGNS.includes(value.align as never)) format.align = value.align as CellFormat['align'];
  if (typeof value.fill === 'string' && /^#[0-9a-fA-F]{6}$/.test(value.fill)) format.fill = value.fill;
  if (NUMBER_FORMATS.includes(value.num as never)) format.num = value.num as CellFormat['num'];
  const dec = decimalsOf(value.dec);
  if (dec !== undefined) format.dec = dec;
  return format;
}

/** The in-memory sheet of stored content; anything unreadable reads as the empty sheet or is left out. */
export function parseSheet(json: unknown): Sheet {
  let data: unknown;
  try {
    data = typeof json === 'string' && json !== '' ? JSON.parse(json) : undefined;
  } catch {
    return emptySheet();
  }
  if (!isObject(data) || !Array.isArray(data.rows)) return emptySheet();
  const stored = data.rows as unknown[];
  const rows: string[][] = [];
  for (let r = 0; r < stored.length; r++) {
    const row = stored[r];
    if (!Array.isArray(row)) {
      rows.push([]);
      continue;
    }
    const cells: string[] = [];
    for (let c = 0; c < row.length; c++) {
      const cell: unknown = row[c];
      cells.push(cell === null || cell === undefined ? '' : typeof cell === 'object' ? JSON.stringify(cell) : String(cell));
    }
    rows.push(cells);
  }
  const widths: Record<string, number> = {};
  if (isObject(data.widths)) {
    for (const [key, width] of Object.entries(data.widths)) {
      if (/^\d{1,5}$/.test(key) && Number(key) < MAX_COLUMNS && typeof width === 'number' && Number.isFinite(width)) {
        widths[String(Number(key))] = Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, width));
      }
    }
  }
  const fmt: Record<string, CellFormat> = {};
  if (isObject(data.fmt)) {
    for (const [key, value] of Object.entries(data.fmt)) {
      const format = keyPosition(key) ? cleanFormat(value) : undefined;
      if (format) fmt[key] = format;
    }
  }
  const charts: SheetChart[] = [];
  if (Array.isArray(data.charts)) {
    for (const chart of data.charts) {
      if (!isObject(chart) || typeof chart.range !== 'string') continue;
      const type = CHART_TYPES.some((t) => t.id === chart.type) ? (chart.type as ChartType) : 'column';
      const id = typeof chart.id === 'string' || typeof chart.id === 'number' ? String(chart.id) : '';
      charts.push({ id, range: chart.range, title: typeof chart.title === 'string' ? chart.title : '', type });
    }
  }
  const sheet: Sheet = { rows, widths, fmt, charts };
  if (Array.isArray(data.images)) sheet.images = data.images.filter((id): id is string => typeof id === 'string');
  if (isObject(data.imagePos)) {
    const positions: Record<string, ImagePosition> = {};
    for (const [id, pos] of Object.entries(data.imagePos)) {
      if (id === '__proto__' || !isObject(pos)) continue;
      const { x, y, w } = pos;
      if ([x, y, w].every((n) => typeof n === 'number' && Number.isFinite(n))) {
        const within = (n: number, most: number, least = 0) => Math.min(most, Math.max(least, n));
        positions[id] = { x: within(x as number, MAX_IMAGE_OFFSET), y: within(y as number, MAX_IMAGE_OFFSET), w: within(w as number, MAX_IMAGE_WIDTH, 1) };
      }
    }
    sheet.imagePos = positions;
  }
  return sheet;
}

/** The rows without trailing empty cells in each row and without trailing empty rows. */
export function trimRows(rows: readonly (readonly unknown[])[]): string[][] {
  if (!Array.isArray(rows)) return [];
  const out: string[][] = [];
  for (const row of rows) {
    const cells = Array.isArray(row) ? Array.from(row, (cell) => (typeof cell === 'string' ? cell : '')) : [];
    let end = cells.length;
    while (end > 0 && cells[end - 1] === '') end -= 1;
    cells.length = end;
    out.push(cells);
  }
  let rowEnd = out.length;
  while (rowEnd > 0 && out[rowEnd - 1].length === 0) rowEnd -= 1;
  out.length = rowEnd;
  return out;
}

const isSet = (value: unknown) => value !== null && value !== undefined && value !== false;

/** A row's line of the plain text: its shown values joined by two spaces; '' when it shows nothing. */
export function textLine(values: readonly CellValue[], r: number, fmt: Record<string, CellFormat>): string {
  const shown: string[] = [];
  values.forEach((value, c) => {
    const text = formatValue(value, fmt[cellKey(r, c)]);
    if (text !== '') shown.push(text);
  });
  return shown.join('  ');
}

/** The plain text of a sheet: each row's shown values joined by two spaces, one line per row that shows anything. */
export function sheetText(rows: readonly (readonly string[])[], fmt: Record<string, CellFormat> = {}): string {
  const values = computeSheet(trimRows(rows));
  return values.map((row, r) => textLine(row, r, fmt)).filter((line) => line !== '').join('\n');
}

/** What is stored beside the rows, cleaned and in its stored order: widths, then formats, charts and pictures when there are any. */
export function storedFields(sheet: Sheet): Record<string, unknown> & { fmt?: Record<string, CellFormat> } {
  const fmt: Record<string, CellFormat> = {};
  for (const [key, format] of Object.entries(isObject(sheet?.fmt) ? sheet.fmt : {})) {
    if (isObject(format) && Object.values(format).some(isSet)) fmt[key] = format;
  }
  const stored: Record<string, unknown> & { fmt?: Record<string, CellFormat> } = { widths: isObject(sheet?.widths) ? sheet.widths : {} };
  if (Object.keys(fmt).length > 0) stored.fmt = fmt;
  if (Array.isArray(sheet?.charts) && sheet.charts.length > 0) stored.charts = sheet.charts;
  if (Array.isArray(sheet?.images) && sheet.images.length > 0) {
    stored.images = sheet.images;
    const positions: Record<string, ImagePosition> = {};
    for (const id of sheet.images) {
      const pos = sheet.imagePos?.[id];
      if (pos && Object.prototype.hasOwnProperty.call(sheet.imagePos, id)) positions[id] = pos;
    }
    if (Object.keys(positions).length > 0) stored.imagePos = positions;
  }
  return stored;
}

/** The stored JSON text and the plain text for search. */
export function serializeSheet(sheet: Sheet): { json: string; text: string } {
  const rows = trimRows(sheet?.rows ?? []);
  const fields = storedFields(sheet);
  return { json: JSON.stringify({ v: 1, rows, ...fields }), text: sheetText(rows, fields.fmt ?? {}) };
}

/** A chart range adjusted along the axis; null when it lay wholly in deleted cells, the text itself when unreadable. */
function movedChartRange(text: string, axis: Axis, at: number, count: number): string | null {
  const range = parseRange(text);
  if (!range) return text;
  const [p1, p2] = axis === 'row' ? [range.r1, range.r2] : [range.c1, range.c2];
  const first = movedPosition(p1, at, count);
  const lastPos = movedPosition(p2, at, count);
  if (first === undefined && lastPos === undefined) return null;
  const newFirst = Math.max(0, first ?? at);
  const newLast = lastPos ?? at - 1;
  if (newLast < newFirst) return null;
  const moved = axis === 'row' ? { ...range, r1: newFirst, r2: newLast } : { ...range, c1: newFirst, c2: newLast };
  return `${cellName(moved.r1, moved.c1)}:${cellName(moved.r2, moved.c2)}`;
}

/**
 * A new sheet with `count` empty rows or columns inserted before `at`
 * (count > 0), or −count of them deleted from `at` (count < 0).
 */
export function resizeSheet(sheet: Sheet, axis: Axis, at: number, count: number): Sheet {
  const rows = (sheet?.rows ?? []).map((row) => [...row]);
  const copy: Sheet = {
    rows,
    widths: { ...(sheet?.widths ?? {}) },
    fmt: { ...(sheet?.fmt ?? {}) },
    charts: [...(sheet?.charts ?? [])],
  };
  if (sheet?.images) copy.images = [...sheet.images];
  if (sheet?.imagePos) copy.imagePos = { ...sheet.imagePos };
  if (!Number.isSafeInteger(at) || !Number.isSafeInteger(count) || at < 0 || count === 0 || (axis !== 'row' && axis !== 'col')) return copy;
  const blank = (n: number) => Array.from({ length: n }, () => '');
  if (axis === 'row') {
    if (count > 0 && at < rows.length) rows.splice(at, 0, ...Array.from({ length: count }, () => [] as string[]));
    if (count < 0) rows.splice(at, -count);
  } else {
    for (const row of rows) {
      if (count > 0 && row.length > at) row.splice(at, 0, ...blank(count));
      if (count < 0) row.splice(at, -count);
    }
  }
  copy.rows = rows.map((row) => row.map((input) => shiftForInsert(input, axis, at, count)));
  const fmt: Record<string, CellFormat> = {};
  for (const [key, format] of Object.entries(copy.fmt)) {
    const position = keyPosition(key);
    if (!position) continue;
    const [row, col] = position;
    const moved = movedPosition(axis === 'row' ? row : col, at, count);
    if (moved === undefined) continue;
    fmt[axis === 'row' ? cellKey(moved, col) : cellKey(row, moved)] = format;
  }
  copy.fmt = fmt;
  if (axis === 'col') {
    const widths: Record<string, number> = {};
    for (const [key, width] of Object.entries(copy.widths)) {
      const moved = movedPosition(Number(key), at, count);
      if (moved !== undefined && Number.isSafeInteger(moved)) widths[String(moved)] = width;
    }
    copy.widths = widths;
  }
  copy.charts = copy.charts.flatMap((chart) => {
    const range = movedChartRange(chart.range, axis, at, count);
    return range === null ? [] : [{ ...chart, range }];
  });
  return copy;
}
