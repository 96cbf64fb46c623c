// The criteria of SUMIF, AVERAGEIF and COUNTIF: a number matches equal
// numbers, a text may carry an operator (">2", "<>a") and the wildcards "*"
// and "?". The wildcard match is linear, so no pattern can make it crawl.

import { type CellValue, isError } from '../cellValue';
import { parseNumber } from '../cells';
import { toNumber, toText } from './coerce';

/** Whether `text` matches `pattern` whole, "*" any run and "?" one character (two pointers, no backtracking search). */
export function globMatch(text: string, pattern: string): boolean {
  let t = 0;
  let p = 0;
  let star = -1;
  let resume = 0;
  while (t < text.length) {
    if (p < pattern.length && (pattern[p] === '?' || pattern[p] === text[t])) {
      t += 1;
      p += 1;
    } else if (p < pattern.length && pattern[p] === '*') {
      star = p++;
      resume = t;
    } else if (star >= 0) {
      p = star + 1;
      t = ++resume;
    } else return false;
  }
  while (pattern[p] === '*') p += 1;
  return p === pattern.length;
}

const OPERATOR = /^(<=|>=|<>|<|>|=)?([\s\S]*)$/;

/** A test of values against `criterion`; an error criterion matches nothing. */
export function criterionTest(criterion: CellValue): (value: CellValue) => boolean {
  if (typeof criterion === 'number') {
    return (value) => {
      if (typeof value === 'number') return value === criterion;
      const n = toNumber(value);
      return typeof n === 'number' && n === criterion;
    };
  }
  const text = toText(criterion);
  if (isError(text)) return () => false;
  const [, op = '=', operand] = OPERATOR.exec(text)!;
  const number = parseNumber(operand);
  const pattern = operand.toLowerCase();
  return (value) => {
    if (number !== undefined) {
      const n = typeof value === 'number' ? value : typeof value === 'string' ? parseNumber(value) : undefined;
      if (n !== undefined) return compareNumbers(n, op, number);
    }
    if (op !== '=' && op !== '<>') return false;
    const shown = isError(value) ? value.code : (toText(value) as string);
    return globMatch(shown.toLowerCase(), pattern) === (op === '=');
  };
}

function compareNumbers(a: number, op: string, b: number): boolean {
  switch (op) {
    case '<=': return a <= b;
    case '>=': return a >= b;
    case '<>': return a !== b;
    case '<': return a < b;
    case '>': return a > b;
    default: return a === b;
  }
}
