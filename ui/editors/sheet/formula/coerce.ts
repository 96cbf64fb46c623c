// How a formula turns one kind of value into another, and how two values
// compare: numbers before texts before truth values, texts the Danish way
// with case and accents ignored.

import { formatGeneral } from '../cellFormat';
import { type CellValue, ERRORS, type ErrorValue, isError } from '../cellValue';
import { parseNumber } from '../cells';

export function toNumber(value: CellValue): number | ErrorValue {
  if (value === null) return 0;
  if (typeof value === 'number') return value;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (isError(value)) return value;
  return parseNumber(value) ?? ERRORS.value;
}

export function toText(value: CellValue): string | ErrorValue {
  if (value === null) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'boolean') return value ? 'SAND' : 'FALSK';
  if (isError(value)) return value;
  return formatGeneral(value);
}

export function toBool(value: CellValue): boolean | ErrorValue {
  if (value === null) return false;
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  if (isError(value)) return value;
  const word = value.trim().toUpperCase();
  if (word === 'SAND' || word === 'TRUE') return true;
  if (word === 'FALSK' || word === 'FALSE') return false;
  return ERRORS.value;
}

const danish = new Intl.Collator('da', { sensitivity: 'base' });

/** Danish order of two texts, case and accents ignored. */
export function compareTexts(a: string, b: string): number {
  return danish.compare(a, b);
}

const rank = (value: number | string | boolean) => (typeof value === 'number' ? 0 : typeof value === 'string' ? 1 : 2);

/** Negative, 0 or positive as a orders before, with or after b (neither is an error). */
export function compareValues(a: CellValue, b: CellValue): number {
  let x = a as number | string | boolean | null;
  let y = b as number | string | boolean | null;
  if (x === null) x = typeof y === 'number' ? 0 : '';
  if (y === null) y = typeof x === 'number' ? 0 : '';
  if (rank(x) !== rank(y)) return rank(x) - rank(y);
  if (typeof x === 'string') return compareTexts(x, y as string);
  const m = Number(x);
  const n = Number(y);
  return m < n ? -1 : m > n ? 1 : 0;
}
