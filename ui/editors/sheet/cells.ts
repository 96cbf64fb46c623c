// Reading what a student types into a cell (Danish numbers, truth words,
// text), and the names of columns, cells and ranges. Every function here is
// total: junk in gives "no number", empty or text, never an exception.

import type { CellValue } from './cellValue';

export interface CellRange {
  r1: number;
  c1: number;
  r2: number;
  c2: number;
}

/** Columns beyond ZZZ cannot be written in three letters. */
export const MAX_COLUMN = 18277;

const DANISH = /^[+-]?(?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d+)?$/;
const POINT = /^[+-]?(?:\d+\.\d+|\.\d+)$/;
const SCIENTIFIC = /^[+-]?\d+(?:[.,]\d+)?[eE][+-]?\d+$/;
const CURRENCY = /\skr\.?$|kr\.?$/i;

/** The number a text stands for in Danish or plain notation, or undefined. */
export function parseNumber(text: unknown): number | undefined {
  if (typeof text !== 'string') return undefined;
  let rest = text.trim().replace(/\u00a0/g, ' ');
  if (rest === '') return undefined;
  const percent = rest.endsWith('%');
  if (percent) rest = rest.slice(0, -1).trim();
  rest = rest.replace(CURRENCY, '').replace(/ /g, '');
  let value: number;
  if (DANISH.test(rest)) value = Number(rest.replace(/\./g, '').replace(',', '.'));
  else if (POINT.test(rest)) value = Number(rest);
  else if (SCIENTIFIC.test(rest)) value = Number(rest.replace(',', '.'));
  else return undefined;
  if (!Number.isFinite(value)) return undefined;
  return percent ? value / 100 : value;
}

/** Longer than one character and beginning with "=". */
export function isFormula(input: unknown): input is string {
  return typeof input === 'string' && input.length > 1 && input.startsWith('=');
}

/** The value of a cell input that is not a formula. */
export function cellLiteral(input: unknown): CellValue {
  if (typeof input !== 'string' || input === '') return null;
  if (input.startsWith("'")) return input.slice(1);
  const number = parseNumber(input);
  if (number !== undefined) return number;
  const word = input.trim().toUpperCase();
  if (word === 'SAND' || word === 'TRUE') return true;
  if (word === 'FALSK' || word === 'FALSE') return false;
  return input;
}

/** A, B, …, Z, AA, …: bijective base 26; '' for an index that is no column. */
export function columnName(index: number): string {
  if (!Number.isSafeInteger(index) || index < 0) return '';
  let name = '';
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) {
    name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  }
  return name;
}

/** The 0-based index of column letters in either case; -1 for anything else. */
export function columnIndex(letters: unknown): number {
  if (typeof letters !== 'string' || !/^[A-Za-z]{1,10}$/.test(letters)) return -1;
  let n = 0;
  for (const ch of letters.toUpperCase()) n = n * 26 + (ch.charCodeAt(0) - 64);
  return n - 1;
}

/** Such as B3 for row 2, column 1. */
export function cellName(row: number, col: number): string {
  if (!Number.isSafeInteger(row) || row < 0) return '';
  return columnName(col) + (columnName(col) ? String(row + 1) : '');
}

const RANGE = /^\$?([A-Za-z]{1,3})\$?(\d+)(?::\$?([A-Za-z]{1,3})\$?(\d+))?$/;

/** A1 or A1:C6 (with optional "$"), corners normalised; undefined for anything else. */
export function parseRange(text: unknown): CellRange | undefined {
  if (typeof text !== 'string') return undefined;
  const m = RANGE.exec(text.trim());
  if (!m) return undefined;
  const rowA = Number(m[2]) - 1;
  const rowB = m[4] === undefined ? rowA : Number(m[4]) - 1;
  if (rowA < 0 || rowB < 0 || !Number.isSafeInteger(rowA) || !Number.isSafeInteger(rowB)) return undefined;
  const colA = columnIndex(m[1]);
  const colB = m[3] === undefined ? colA : columnIndex(m[3]);
  return { r1: Math.min(rowA, rowB), c1: Math.min(colA, colB), r2: Math.max(rowA, rowB), c2: Math.max(colA, colB) };
}
