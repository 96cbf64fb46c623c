// A workbook's worksheets as sheets: texts, numbers, truth values, dates as
// their text, formulas we compute the same as the other program did, number
// formats, bold, alignment and column widths. The parts come as texts (the
// caller opens the archive); what is not understood is left out or falls
// back to the stored value, never failing the read. Long parts are walked
// with pauses so the window keeps answering.

import type { CellFormat } from '../cellFormat';
import { cellLiteral, columnIndex } from '../cells';
import { shiftReferences } from '../references';
import { cellKey, type Sheet, trimRows } from '../sheetContent';
import { checkFormulas, type CheckedFormula } from './checkFormulas';
import { type FormatKind, formatKind } from './numberFormats';
import { serialDateText } from './serialDate';
import { attribute, decodeEntities, elements, firstElement, runText } from './xmlScan';

/** The parts of an opened workbook archive; a missing part is null. */
export interface WorkbookParts {
  readonly names: readonly string[];
  text(name: string): string | null;
}

export interface WorkbookSheet {
  name: string;
  sheet: Sheet;
}

export interface Workbook {
  sheets: WorkbookSheet[];
  /** Cells with content beyond the rows and columns a sheet takes, all sheets together. */
  cellsOutside: number;
}

/** Rows and columns taken from a worksheet (row 5.000, column GR are the last). */
export const MAX_IMPORT_ROWS = 5000;
export const MAX_IMPORT_COLUMNS = 200;
const MIN_WIDTH = 40;
const MAX_WIDTH = 400;
const DEFAULT_SHEET_NAME = 'Ark';

/** Lets the window run between stretches of work of at most about `budgetMs`. */
export type Pause = () => Promise<void>;

export function pauseEvery(budgetMs: number): Pause {
  let since = performance.now();
  return async () => {
    if (performance.now() - since < budgetMs) return;
    await new Promise((resolve) => setTimeout(resolve, 0));
    since = performance.now();
  };
}

interface CellStyle {
  kind: FormatKind;
  bold: boolean;
  align?: 'left' | 'center' | 'right';
}

const isTrue = (value: string | undefined) => value === '1' || value === 'true';

async function sharedStrings(xml: string, pause: Pause): Promise<string[]> {
  const out: string[] = [];
  for (const si of elements(xml, 'si')) {
    out.push(runText(si.body));
    await pause();
  }
  return out;
}

function styles(xml: string): CellStyle[] {
  const codes = new Map<number, string>();
  for (const format of elements(firstElement(xml, 'numFmts')?.body ?? '', 'numFmt')) {
    codes.set(Number(attribute(format.attrs, 'numFmtId')), attribute(format.attrs, 'formatCode') ?? '');
  }
  const bold: boolean[] = [];
  for (const font of elements(firstElement(xml, 'fonts')?.body ?? '', 'font')) {
    const b = firstElement(font.body, 'b');
    bold.push(b !== undefined && (attribute(b.attrs, 'val') === undefined || isTrue(attribute(b.attrs, 'val'))));
  }
  const out: CellStyle[] = [];
  for (const xf of elements(firstElement(xml, 'cellXfs')?.body ?? '', 'xf')) {
    const id = Number(attribute(xf.attrs, 'numFmtId') ?? 0);
    const horizontal = attribute(firstElement(xf.body, 'alignment')?.attrs ?? '', 'horizontal');
    out.push({
      kind: formatKind(id, codes.get(id)),
      bold: bold[Number(attribute(xf.attrs, 'fontId') ?? 0)] ?? false,
      align: horizontal === 'left' || horizontal === 'center' || horizontal === 'right' ? horizontal : undefined,
    });
  }
  return out;
}

/** The part a relationship target names, relative to the archive's root. */
function partName(target: string): string {
  return `xl/${target.replace(/^\//, '').replace(/^xl\//, '')}`;
}

/** The visible worksheets in order, with their parts. */
function worksheets(parts: WorkbookParts, workbook: string): Array<{ name: string; part: string }> {
  const targets = new Map<string, string>();
  for (const rel of elements(parts.text('xl/_rels/workbook.xml.rels') ?? '', 'Relationship')) {
    const id = attribute(rel.attrs, 'Id');
    const target = attribute(rel.attrs, 'Target');
    if (id !== undefined && target !== undefined) targets.set(id, partName(target));
  }
  const present = new Set(parts.names);
  const found: Array<{ name: string; part: string }> = [];
  for (const sheet of elements(firstElement(workbook, 'sheets')?.body ?? '', 'sheet')) {
    if (/hidden/i.test(attribute(sheet.attrs, 'state') ?? '')) continue;
    const part = targets.get(attribute(sheet.attrs, 'id') ?? '');
    if (part && present.has(part)) found.push({ name: attribute(sheet.attrs, 'name') ?? DEFAULT_SHEET_NAME, part });
  }
  if (found.length > 0) return found;
  return parts.names
    .map((name) => ({ name, m: /^xl\/worksheets\/sheet(\d+)\.xml$/.exec(name) }))
    .filter((entry) => entry.m)
    .sort((a, b) => Number(a.m![1]) - Number(b.m![1]))
    .map((entry, at) => ({ name: `${DEFAULT_SHEET_NAME}${at + 1}`, part: entry.name }));
}

/** A text typed into a cell so that it stays that text. */
export function textInput(text: string): string {
  if (text === '') return '';
  if (text.startsWith('=') || text.startsWith("'")) return `'${text}`;
  const literal = cellLiteral(text);
  return typeof literal === 'number' || typeof literal === 'boolean' ? `'${text}` : text;
}

/** A number as typed here: a decimal comma, exponent form as it is. */
function numberInput(value: number): string {
  return String(value).replace('.', ',');
}

/** The formula text of an `f` element as ours, or null when it names another sheet or workbook. */
function formulaOf(text: string): string | null {
  const bare = text.replace(/_xlfn\.|_xlws\./g, '');
  const code = bare.replace(/"[^"]*"/g, '');
  return /[![]/.test(code) ? null : `=${bare}`;
}

interface Context {
  shared: string[];
  styles: CellStyle[];
  date1904: boolean;
  pause: Pause;
}

interface ReadSheet {
  sheet: Sheet;
  cellsOutside: number;
}

async function readWorksheet(xml: string, context: Context): Promise<ReadSheet> {
  const rows: string[][] = [];
  const fmt: Record<string, CellFormat> = {};
  const formulas: CheckedFormula[] = [];
  const masters = new Map<string, { formula: string; row: number; col: number }>();
  let cellsOutside = 0;
  let lastCol = -1;
  let rowAt = -1;
  for (const rowElement of elements(firstElement(xml, 'sheetData')?.body ?? '', 'row')) {
    const r = Number(attribute(rowElement.attrs, 'r'));
    rowAt = Number.isSafeInteger(r) && r >= 1 ? r - 1 : rowAt + 1;
    let colAt = -1;
    for (const cell of elements(rowElement.body, 'c')) {
      const ref = /^\$?([A-Za-z]{1,3})\$?\d+$/.exec(attribute(cell.attrs, 'r') ?? '');
      colAt = ref ? columnIndex(ref[1]) : colAt + 1;
      if (cell.body === '') continue;
      if (rowAt >= MAX_IMPORT_ROWS || colAt >= MAX_IMPORT_COLUMNS) {
        cellsOutside += 1;
        continue;
      }
      const style = context.styles[Number(attribute(cell.attrs, 's') ?? 0)];
      const isDate = style?.kind.num === 'date';
      const { cached, input } = cellValue(cell.body, attribute(cell.attrs, 't') ?? 'n', isDate, context);
      const formula = isDate ? null : cellFormula(cell.body, rowAt, colAt, masters);
      if (formula === null && input === '') continue;
      (rows[rowAt] ??= [])[colAt] = formula ?? input;
      lastCol = Math.max(lastCol, colAt);
      if (formula !== null) formulas.push({ row: rowAt, col: colAt, cached, cachedInput: input });
      const format = style && cellFormat(style);
      if (format) fmt[cellKey(rowAt, colAt)] = format;
    }
    await context.pause();
  }
  const filled = Array.from(rows, (row) => Array.from({ length: lastCol + 1 }, (_, c) => row?.[c] ?? ''));
  if (formulas.length > 0) checkFormulas(filled, formulas);
  return { sheet: { rows: trimRows(filled), widths: widths(xml, lastCol), fmt, charts: [] }, cellsOutside };
}

/** The value the workbook stored for a cell, and the input that stands for it here. */
function cellValue(body: string, type: string, isDate: boolean, context: Context): { cached: CheckedFormula['cached']; input: string } {
  const v = decodeEntities(firstElement(body, 'v')?.body ?? '');
  let text: string | undefined;
  if (type === 's') text = context.shared[Number(v)] ?? '';
  else if (type === 'inlineStr') text = runText(firstElement(body, 'is')?.body ?? '');
  else if (type === 'str') text = v;
  if (text !== undefined) return { cached: text, input: textInput(text) };
  if (type === 'b') return { cached: v === '1', input: v === '1' ? 'SAND' : 'FALSK' };
  if (type === 'e') return { cached: v, input: v === '' ? '' : `'${v}` };
  if (v === '') return { cached: undefined, input: '' };
  const number = Number(v);
  if (!Number.isFinite(number)) return { cached: v, input: textInput(v) };
  if (isDate) return { cached: number, input: textInput(serialDateText(number, context.date1904)) };
  return { cached: number, input: numberInput(number) };
}

function cellFormula(body: string, row: number, col: number, masters: Map<string, { formula: string; row: number; col: number }>): string | null {
  const f = firstElement(body, 'f');
  if (!f) return null;
  const kind = attribute(f.attrs, 't');
  if (kind === 'array' || kind === 'dataTable') return null;
  const index = attribute(f.attrs, 'si');
  const text = decodeEntities(f.body).trim();
  if (text === '') {
    const master = index === undefined ? undefined : masters.get(index);
    return master ? shiftReferences(master.formula, row - master.row, col - master.col) : null;
  }
  const formula = formulaOf(text);
  if (formula !== null && index !== undefined) masters.set(index, { formula, row, col });
  return formula;
}

function cellFormat(style: CellStyle): CellFormat | undefined {
  const format: CellFormat = {};
  if (style.kind.num && style.kind.num !== 'date') {
    format.num = style.kind.num;
    if (style.kind.dec !== undefined) format.dec = style.kind.dec;
  }
  if (style.bold) format.bold = true;
  if (style.align) format.align = style.align;
  return Object.keys(format).length > 0 ? format : undefined;
}

function widths(xml: string, lastCol: number): Record<string, number> {
  const out: Record<string, number> = {};
  for (const col of elements(firstElement(xml, 'cols')?.body ?? '', 'col')) {
    const width = Number(attribute(col.attrs, 'width'));
    if (!Number.isFinite(width) || isTrue(attribute(col.attrs, 'hidden'))) continue;
    const px = Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, Math.round(width * 7 + 5)));
    const min = Number(attribute(col.attrs, 'min'));
    const max = Math.min(Number(attribute(col.attrs, 'max')), lastCol + 1);
    if (!Number.isSafeInteger(min) || min < 1) continue;
    for (let c = min; c <= max; c++) out[String(c - 1)] = px;
  }
  return out;
}

/** The visible worksheets with content, in order; throws for an archive that holds no workbook and for what the parts' reader throws. */
export async function readWorkbook(parts: WorkbookParts, pause: Pause = pauseEvery(50)): Promise<Workbook> {
  const workbookPart = parts.text('xl/workbook.xml');
  const workbook = workbookPart ?? '';
  const context: Context = {
    shared: await sharedStrings(parts.text('xl/sharedStrings.xml') ?? '', pause),
    styles: styles(parts.text('xl/styles.xml') ?? ''),
    date1904: isTrue(attribute(firstElement(workbook, 'workbookPr')?.attrs ?? '', 'date1904')),
    pause,
  };
  const sheets: WorkbookSheet[] = [];
  let cellsOutside = 0;
  const found = worksheets(parts, workbook);
  // An archive with neither is another kind of file (a Word file renamed), not an empty workbook.
  if (workbookPart === null && found.length === 0) throw new Error('Arkivet har ingen regneark');
  for (const [at, { name, part }] of found.entries()) {
    const read = await readWorksheet(parts.text(part) ?? '', context);
    cellsOutside += read.cellsOutside;
    if (read.sheet.rows.length === 0) continue;
    sheets.push({ name: name.trim() || `${DEFAULT_SHEET_NAME}${at + 1}`, sheet: read.sheet });
  }
  return { sheets, cellsOutside };
}
