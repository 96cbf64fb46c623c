// The function table: each English name with what it does, and the Danish
// names students know them by. IF and IFERROR are not here: they evaluate
// only the argument they choose, so the evaluator runs them itself.

import { type CellValue, ERRORS, type ErrorValue, isError } from '../cellValue';
import { toBool, toNumber, toText } from './coerce';
import { criterionTest } from './criteria';
import { roundTo, type RoundingMode } from './rounding';
import { type CellReader, RangeRef, type Value } from './values';

export type FormulaFunction = (args: Value[], cells: CellReader) => CellValue;

/** Danish name to English name. */
export const FUNCTION_ALIASES: Readonly<Record<string, string>> = Object.freeze({
  MIDDEL: 'AVERAGE',
  MAKS: 'MAX',
  PRODUKT: 'PRODUCT',
  STDAFV: 'STDEV.S',
  'STDAFV.S': 'STDEV.S',
  STDEV: 'STDEV.S',
  'STDAFV.P': 'STDEV.P',
  VAR: 'VAR.S',
  TÆL: 'COUNT',
  ANTAL: 'COUNT',
  TÆLV: 'COUNTA',
  'ANTAL.BLANKE': 'COUNTBLANK',
  KVROD: 'SQRT',
  KVADRATROD: 'SQRT',
  HELTAL: 'INT',
  RADIANER: 'RADIANS',
  GRADER: 'DEGREES',
  POTENS: 'POWER',
  REST: 'MOD',
  AFRUND: 'ROUND',
  'RUND.OP': 'ROUNDUP',
  'RUND.NED': 'ROUNDDOWN',
  OG: 'AND',
  ELLER: 'OR',
  IKKE: 'NOT',
  SAMMENKÆDNING: 'CONCAT',
  SAMMENKÆDE: 'CONCAT',
  CONCATENATE: 'CONCAT',
  LÆNGDE: 'LEN',
  'STORE.BOGSTAVER': 'UPPER',
  'SMÅ.BOGSTAVER': 'LOWER',
  FJERN: 'TRIM',
  'SUM.HVIS': 'SUMIF',
  'MIDDEL.HVIS': 'AVERAGEIF',
  'TÆL.HVIS': 'COUNTIF',
  HVIS: 'IF',
  'HVIS.FEJL': 'IFERROR',
});

/** Numbers of the arguments: a range gives its numbers (an error in it is returned), a single value is converted. */
function nums(args: Value[], cells: CellReader): number[] | ErrorValue {
  const found: number[] = [];
  for (const arg of args) {
    if (arg instanceof RangeRef) {
      for (const value of cells.values(arg)) {
        if (typeof value === 'number') found.push(value);
        else if (isError(value)) return value;
      }
    } else if (arg !== null) {
      const n = toNumber(arg);
      if (isError(n)) return n;
      found.push(n);
    }
  }
  return found;
}

/** Sum, count, smallest and largest of the numbers of the arguments; ranges through the reader's running totals. */
function numberStats(args: Value[], cells: CellReader) {
  let sum = 0;
  let count = 0;
  let min = Infinity;
  let max = -Infinity;
  for (const arg of args) {
    if (arg instanceof RangeRef) {
      const stats = cells.stats(arg);
      if (stats.error) return stats.error;
      sum += stats.sum;
      count += stats.count;
      if (stats.count > 0) {
        min = Math.min(min, stats.min);
        max = Math.max(max, stats.max);
      }
    } else if (arg !== null) {
      const n = toNumber(arg);
      if (isError(n)) return n;
      sum += n;
      count += 1;
      min = Math.min(min, n);
      max = Math.max(max, n);
    }
  }
  return { sum, count, min, max };
}

/** Every value of the arguments, ranges flattened. */
function flat(args: Value[], cells: CellReader): CellValue[] {
  const out: CellValue[] = [];
  for (const arg of args) {
    if (arg instanceof RangeRef) for (const value of cells.values(arg)) out.push(value);
    else out.push(arg);
  }
  return out;
}

function variance(args: Value[], cells: CellReader, sample: boolean): number | ErrorValue {
  const list = nums(args, cells);
  if (isError(list)) return list;
  if (list.length < (sample ? 2 : 1)) return ERRORS.div;
  const mean = list.reduce((a, b) => a + b, 0) / list.length;
  const squares = list.reduce((a, b) => a + (b - mean) ** 2, 0);
  return squares / (list.length - (sample ? 1 : 0));
}

const finite = (n: number): number | ErrorValue => (Number.isFinite(n) ? n : ERRORS.num);

/** A function of exactly one single argument, read as a number. */
function one(apply: (x: number) => number): FormulaFunction {
  return (args) => {
    if (args.length !== 1 || args[0] instanceof RangeRef) return ERRORS.value;
    const x = toNumber(args[0]);
    return isError(x) ? x : finite(apply(x));
  };
}

/** The i-th argument as one number (a range or a missing argument is "#VÆRDI!"). */
function numberArg(args: Value[], i: number, fallback?: number): number | ErrorValue {
  if (i >= args.length) return fallback ?? ERRORS.value;
  const arg = args[i];
  return arg instanceof RangeRef ? ERRORS.value : toNumber(arg);
}

function textArg(args: Value[], apply: (text: string) => CellValue): CellValue {
  if (args.length === 0 || args[0] instanceof RangeRef) return ERRORS.value;
  const text = toText(args[0]);
  return isError(text) ? text : apply(text);
}

function rounding(mode: RoundingMode): FormulaFunction {
  return (args) => {
    const x = numberArg(args, 0);
    if (isError(x)) return x;
    const digits = numberArg(args, 1, 0);
    if (isError(digits)) return digits;
    return finite(roundTo(x, digits, mode));
  };
}

/** The range, criterion and sum values of SUMIF and AVERAGEIF: the numbers that match. */
function matchingNumbers(args: Value[], cells: CellReader): number[] | ErrorValue {
  const [range, criterion, sumRange] = args;
  if (!(range instanceof RangeRef) || criterion instanceof RangeRef || criterion === undefined) return ERRORS.value;
  const test = criterionTest(criterion);
  const tested = cells.values(range);
  const summed = sumRange === undefined ? tested : sumRange instanceof RangeRef ? cells.values(sumRange) : [sumRange];
  const found: number[] = [];
  for (let i = 0; i < tested.length; i++) {
    const value = summed[i];
    if (typeof value === 'number' && test(tested[i])) found.push(value);
  }
  return found;
}

const FUNCTIONS: Readonly<Record<string, FormulaFunction>> = {
  SUM: (args, cells) => {
    const s = numberStats(args, cells);
    return isError(s) ? s : finite(s.sum);
  },
  AVERAGE: (args, cells) => {
    const s = numberStats(args, cells);
    if (isError(s)) return s;
    return s.count === 0 ? ERRORS.div : finite(s.sum / s.count);
  },
  MIN: (args, cells) => {
    const s = numberStats(args, cells);
    return isError(s) ? s : s.count === 0 ? 0 : s.min;
  },
  MAX: (args, cells) => {
    const s = numberStats(args, cells);
    return isError(s) ? s : s.count === 0 ? 0 : s.max;
  },
  MEDIAN: (args, cells) => {
    const list = nums(args, cells);
    if (isError(list)) return list;
    if (list.length === 0) return ERRORS.num;
    list.sort((a, b) => a - b);
    const mid = list.length >> 1;
    return list.length % 2 ? list[mid] : (list[mid - 1] + list[mid]) / 2;
  },
  PRODUCT: (args, cells) => {
    const list = nums(args, cells);
    return isError(list) ? list : finite(list.reduce((a, b) => a * b, 1));
  },
  'STDEV.S': (args, cells) => {
    const v = variance(args, cells, true);
    return isError(v) ? v : Math.sqrt(v);
  },
  'STDEV.P': (args, cells) => {
    const v = variance(args, cells, false);
    return isError(v) ? v : Math.sqrt(v);
  },
  'VAR.S': (args, cells) => variance(args, cells, true),
  'VAR.P': (args, cells) => variance(args, cells, false),
  COUNT: (args, cells) => flat(args, cells).filter((v) => typeof v === 'number').length,
  COUNTA: (args, cells) => flat(args, cells).filter((v) => v !== null && v !== '').length,
  COUNTBLANK: (args, cells) => flat(args, cells).filter((v) => v === null || v === '').length,
  ABS: one(Math.abs),
  SQRT: one(Math.sqrt),
  INT: one(Math.floor),
  LN: one(Math.log),
  LOG10: one(Math.log10),
  EXP: one(Math.exp),
  SIN: one(Math.sin),
  COS: one(Math.cos),
  TAN: one(Math.tan),
  RADIANS: one((x) => (x * Math.PI) / 180),
  DEGREES: one((x) => (x * 180) / Math.PI),
  PI: (args) => (args.length === 0 ? Math.PI : ERRORS.value),
  LOG: (args) => {
    const x = numberArg(args, 0);
    if (isError(x)) return x;
    const base = numberArg(args, 1, 10);
    if (isError(base)) return base;
    if (x <= 0 || base <= 0 || base === 1) return ERRORS.num;
    return finite(Math.log(x) / Math.log(base));
  },
  POWER: (args) => {
    const a = numberArg(args, 0);
    if (isError(a)) return a;
    const b = numberArg(args, 1);
    return isError(b) ? b : finite(a ** b);
  },
  MOD: (args) => {
    const a = numberArg(args, 0);
    if (isError(a)) return a;
    const b = numberArg(args, 1);
    if (isError(b)) return b;
    return b === 0 ? ERRORS.div : finite(a - b * Math.floor(a / b));
  },
  ROUND: rounding('round'),
  ROUNDUP: rounding('up'),
  ROUNDDOWN: rounding('down'),
  AND: (args, cells) => {
    const values = flat(args, cells).filter((v) => v !== null);
    if (values.length === 0) return ERRORS.value;
    for (const value of values) {
      const b = toBool(value);
      if (b !== true) return b;
    }
    return true;
  },
  OR: (args, cells) => {
    const values = flat(args, cells).filter((v) => v !== null);
    if (values.length === 0) return ERRORS.value;
    let any = false;
    for (const value of values) {
      const b = toBool(value);
      if (isError(b)) return b;
      any ||= b;
    }
    return any;
  },
  NOT: (args) => {
    if (args.length === 0 || args[0] instanceof RangeRef) return ERRORS.value;
    const b = toBool(args[0]);
    return isError(b) ? b : !b;
  },
  CONCAT: (args, cells) => {
    let out = '';
    for (const value of flat(args, cells)) {
      const text = toText(value);
      if (isError(text)) return text;
      out += text;
    }
    return out;
  },
  LEN: (args) => (args[0] instanceof RangeRef ? args[0].size : textArg(args, (t) => [...t].length)),
  UPPER: (args) => textArg(args, (t) => t.toUpperCase()),
  LOWER: (args) => textArg(args, (t) => t.toLowerCase()),
  TRIM: (args) => textArg(args, (t) => t.trim().replace(/\s+/g, ' ')),
  SUMIF: (args, cells) => {
    const found = matchingNumbers(args, cells);
    return isError(found) ? found : finite(found.reduce((a, b) => a + b, 0));
  },
  AVERAGEIF: (args, cells) => {
    const found = matchingNumbers(args, cells);
    if (isError(found)) return found;
    return found.length === 0 ? ERRORS.div : finite(found.reduce((a, b) => a + b, 0) / found.length);
  },
  COUNTIF: (args, cells) => {
    const [range, criterion] = args;
    if (!(range instanceof RangeRef) || criterion instanceof RangeRef || criterion === undefined) return ERRORS.value;
    const test = criterionTest(criterion);
    let count = 0;
    for (const value of cells.values(range)) if (test(value)) count += 1;
    return count;
  },
};

/** The function a (possibly Danish) name stands for, or undefined. */
export function functionNamed(name: string): FormulaFunction | undefined {
  const english = FUNCTION_ALIASES[name] ?? name;
  return Object.prototype.hasOwnProperty.call(FUNCTIONS, english) ? FUNCTIONS[english] : undefined;
}

/** Every accepted function name (English, IF, IFERROR and every Danish alias), sorted. */
export const FUNCTION_NAMES: readonly string[] = Object.freeze(
  [...new Set([...Object.keys(FUNCTIONS), 'IF', 'IFERROR', ...Object.keys(FUNCTION_ALIASES)])].sort(),
);
