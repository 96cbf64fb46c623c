// Moving the cell references inside formula texts: by an offset when cells
// are copied or filled, and along one axis when rows or columns are inserted
// or deleted. Strings are left alone; a reference pushed off the sheet or
// into deleted cells becomes "#REF!", which the formula then evaluates to.

import { columnIndex, columnName, isFormula, MAX_COLUMN } from './cells';

interface Reference {
  colFixed: boolean;
  col: number;
  rowFixed: boolean;
  row: number;
}

const ONE = /(\$?)([A-Za-z]{1,3})(\$?)(\d+)/y;
const PAIR = /(\$?)([A-Za-z]{1,3})(\$?)(\d+):(\$?)([A-Za-z]{1,3})(\$?)(\d+)/y;
const BEFORE = /[\p{L}\d_.]/u;
const AFTER = /[\p{L}\d_(]/u;

function reference(m: RegExpExecArray, at: number): Reference {
  return { colFixed: m[at] === '$', col: columnIndex(m[at + 1]), rowFixed: m[at + 2] === '$', row: Number(m[at + 3]) - 1 };
}

function write(ref: Reference): string {
  if (ref.col < 0 || ref.row < 0 || ref.col > MAX_COLUMN || !Number.isSafeInteger(ref.row)) return '#REF!';
  return `${ref.colFixed ? '$' : ''}${columnName(ref.col)}${ref.rowFixed ? '$' : ''}${ref.row + 1}`;
}

/**
 * Walks a formula, handing each reference (a pair when `pairs`) to `replace`
 * and copying strings and everything else as they are.
 */
function rewrite(input: string, pairs: boolean, replace: (refs: Reference[]) => string): string {
  let out = '';
  let i = 0;
  while (i < input.length) {
    const ch = input[i];
    if (ch === '"') {
      let end = i + 1;
      while (end < input.length) {
        if (input[end] === '"') {
          if (input[end + 1] === '"') end += 2;
          else break;
        } else end += 1;
      }
      out += input.slice(i, end + 1);
      i = end + 1;
      continue;
    }
    if ((ch === '$' || /[A-Za-z]/.test(ch)) && (i === 0 || !BEFORE.test(input[i - 1]))) {
      const found = match(input, i, pairs);
      if (found) {
        out += replace(found.refs);
        i = found.end;
        continue;
      }
    }
    out += ch;
    i += 1;
  }
  return out;
}

function match(input: string, at: number, pairs: boolean): { refs: Reference[]; end: number } | undefined {
  for (const pattern of pairs ? [PAIR, ONE] : [ONE]) {
    pattern.lastIndex = at;
    const m = pattern.exec(input);
    if (!m) continue;
    const end = at + m[0].length;
    if (end < input.length && AFTER.test(input[end])) continue;
    return { refs: m.length > 5 ? [reference(m, 1), reference(m, 5)] : [reference(m, 1)], end };
  }
  return undefined;
}

/** The formula with its relative references moved by `rows` and `cols` (copying and filling). */
export function shiftReferences(input: string, rows: number, cols: number): string {
  if (!isFormula(input) || !Number.isSafeInteger(rows) || !Number.isSafeInteger(cols)) return typeof input === 'string' ? input : '';
  if (rows === 0 && cols === 0) return input;
  return rewrite(input, false, ([ref]) =>
    write({ ...ref, row: ref.rowFixed ? ref.row : ref.row + rows, col: ref.colFixed ? ref.col : ref.col + cols }),
  );
}

export type Axis = 'row' | 'col';

/**
 * Where position `p` goes when `count` rows or columns are inserted (> 0) or
 * deleted (< 0) at `at`: undefined inside a deleted band.
 */
export function movedPosition(p: number, at: number, count: number): number | undefined {
  if (p < at) return p;
  if (count < 0 && p < at - count) return undefined;
  return p + count;
}

/** The formula with its references adjusted for inserting (count > 0) or deleting (count < 0) rows or columns. */
export function shiftForInsert(input: string, axis: Axis, at: number, count: number): string {
  if (!isFormula(input) || !Number.isSafeInteger(at) || !Number.isSafeInteger(count) || count === 0) {
    return typeof input === 'string' ? input : '';
  }
  const key = axis === 'row' ? 'row' : 'col';
  return rewrite(input, true, (refs) => {
    if (refs.length === 1) {
      const p = movedPosition(refs[0][key], at, count);
      return p === undefined ? '#REF!' : write({ ...refs[0], [key]: p });
    }
    const [a, b] = refs;
    const firstIsA = a[key] <= b[key];
    const lo = firstIsA ? a[key] : b[key];
    const hi = firstIsA ? b[key] : a[key];
    let newLo = movedPosition(lo, at, count);
    let newHi = movedPosition(hi, at, count);
    if (newLo === undefined && newHi === undefined) return '#REF!';
    newLo ??= at;
    newHi ??= at - 1;
    const lowEnd = { ...(firstIsA ? a : b), [key]: newLo };
    const highEnd = { ...(firstIsA ? b : a), [key]: newHi };
    return firstIsA ? `${write(lowEnd)}:${write(highEnd)}` : `${write(highEnd)}:${write(lowEnd)}`;
  });
}
