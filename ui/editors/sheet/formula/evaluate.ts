// Evaluating a syntax tree against the cells of a sheet. Errors are values
// and flow through every operator; IF and IFERROR evaluate only the branch
// they take.

import { type CellValue, ERRORS, isError } from '../cellValue';
import { compareValues, toBool, toNumber, toText } from './coerce';
import { functionNamed } from './functions';
import type { FormulaNode } from './parser';
import { type CellReader, RangeRef, single, type Value } from './values';

/** A range may hold at most this many cells; a larger one is "#REF!". */
export const MAX_RANGE_CELLS = 200_000;

const finite = (n: number): CellValue => (Number.isFinite(n) ? n : ERRORS.num);

export function evaluate(node: FormulaNode, cells: CellReader): Value {
  switch (node.kind) {
    case 'num':
    case 'str':
    case 'bool':
    case 'err':
      return node.value;
    case 'ref':
      return node.r < 0 || node.c < 0 ? ERRORS.ref : cells.cell(node.r, node.c);
    case 'range': {
      if (node.r1 < 0 || node.c1 < 0) return ERRORS.ref;
      const range = new RangeRef(node.r1, node.c1, node.r2, node.c2);
      return range.size > MAX_RANGE_CELLS ? ERRORS.ref : range;
    }
    case 'neg':
    case 'pct': {
      const n = toNumber(single(evaluate(node.operand, cells), cells));
      if (isError(n)) return n;
      return node.kind === 'neg' ? -n : n / 100;
    }
    case 'bin':
      return binary(node.op, single(evaluate(node.left, cells), cells), single(evaluate(node.right, cells), cells));
    case 'call':
      return call(node.name, node.args, cells);
  }
}

function binary(op: string, a: CellValue, b: CellValue): CellValue {
  if (isError(a)) return a;
  if (isError(b)) return b;
  if (op === '&') return (toText(a) as string) + (toText(b) as string);
  switch (op) {
    case '=': return compareValues(a, b) === 0;
    case '<>': return compareValues(a, b) !== 0;
    case '<': return compareValues(a, b) < 0;
    case '>': return compareValues(a, b) > 0;
    case '<=': return compareValues(a, b) <= 0;
    case '>=': return compareValues(a, b) >= 0;
  }
  const x = toNumber(a);
  if (isError(x)) return x;
  const y = toNumber(b);
  if (isError(y)) return y;
  switch (op) {
    case '+': return finite(x + y);
    case '-': return finite(x - y);
    case '*': return finite(x * y);
    case '/': return y === 0 ? ERRORS.div : finite(x / y);
    default: return finite(x ** y);
  }
}

function call(name: string, args: FormulaNode[], cells: CellReader): Value {
  const english = name === 'HVIS' ? 'IF' : name === 'HVIS.FEJL' ? 'IFERROR' : name;
  if (english === 'IF') {
    if (args.length < 2 || args.length > 3) return ERRORS.value;
    const condition = toBool(single(evaluate(args[0], cells), cells));
    if (isError(condition)) return condition;
    if (condition) return evaluate(args[1], cells);
    return args.length === 3 ? evaluate(args[2], cells) : false;
  }
  if (english === 'IFERROR') {
    if (args.length === 0) return ERRORS.value;
    const value = single(evaluate(args[0], cells), cells);
    if (!isError(value)) return value;
    return args.length > 1 ? evaluate(args[1], cells) : '';
  }
  const apply = functionNamed(english);
  if (!apply) return ERRORS.name;
  const values: Value[] = new Array(args.length);
  for (let i = 0; i < args.length; i++) {
    const value = evaluate(args[i], cells);
    // A range that cannot be read (too large, off the sheet) is no argument to count or skip.
    if (args[i].kind === 'range' && isError(value)) return value;
    values[i] = value;
  }
  return apply(values, cells);
}
