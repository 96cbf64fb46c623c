// What a paste writes: the block read from the clipboard's formats (our own
// cells first, then tab-separated text, then an HTML table, then one cell),
// a single cell filled over a larger selection, and the block written into
// the rows. Our own format arrives from outside like any clipboard content,
// so it is checked in full before a cell of it is used.

import { htmlToRows, tsvToRows } from './clipboard';
import { shiftReferences } from './references';
import type { Rect } from './selection';
import { MAX_COLUMNS, MAX_ROWS } from './sheetContent';

export const CELLS_TYPE = 'application/x-tavrun-cells';

export interface CellsPayload {
  r: number;
  c: number;
  cells: string[][];
  text: string;
}

export interface ClipboardTexts {
  plain: string;
  html: string;
  cells: string;
}

const isIndex = (n: unknown, limit: number): n is number => Number.isSafeInteger(n) && (n as number) >= 0 && (n as number) < limit;

/** Our own clipboard cells, or undefined when the text is not a well-formed block within the sheet's limits. */
export function readCellsPayload(json: string): CellsPayload | undefined {
  let data: unknown;
  try {
    data = JSON.parse(json);
  } catch {
    return undefined;
  }
  if (typeof data !== 'object' || data === null) return undefined;
  const { r, c, cells, text } = data as Record<string, unknown>;
  if (!isIndex(r, MAX_ROWS) || !isIndex(c, MAX_COLUMNS) || typeof text !== 'string') return undefined;
  if (!Array.isArray(cells) || cells.length === 0 || cells.length > MAX_ROWS) return undefined;
  for (const row of cells) {
    if (!Array.isArray(row) || row.length > MAX_COLUMNS || !row.every((cell) => typeof cell === 'string')) return undefined;
  }
  return { r, c, cells: cells as string[][], text };
}

/** The payload copied with a block: its raw inputs and the plain text put beside them. */
export function cellsPayload(top: number, left: number, cells: string[][], text: string): string {
  return JSON.stringify({ r: top, c: left, cells, text });
}

/** The inputs to paste at `top`, `left`; undefined when the clipboard holds nothing usable. */
export function pastedBlock(clip: ClipboardTexts, top: number, left: number): string[][] | undefined {
  const own = clip.cells ? readCellsPayload(clip.cells) : undefined;
  if (own && own.text === clip.plain) {
    return own.cells.map((row) => row.map((input) => shiftReferences(input, top - own.r, left - own.c)));
  }
  if (/[\t\n]/.test(clip.plain)) return tsvToRows(clip.plain);
  const table = clip.html ? htmlToRows(clip.html) : undefined;
  if (table) return table;
  return clip.plain ? [[clip.plain]] : undefined;
}

/** A single cell repeated over the selection, each copy moved by its offset; at most `rowLimit` rows. */
export function filledBlock(input: string, rect: Rect, rowLimit: number): string[][] {
  const height = Math.max(1, Math.min(rect.bottom - rect.top + 1, rowLimit));
  const width = rect.right - rect.left + 1;
  return Array.from({ length: height }, (_, dr) => Array.from({ length: width }, (_, dc) => shiftReferences(input, dr, dc)));
}
