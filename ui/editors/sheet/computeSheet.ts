// Computing every cell of a sheet. Each formula runs once per computation
// (the cells are memoised), equal formula texts parse once, and a loop of
// references ends as "#CIRK!" in the cell that closes it and in all that
// depend on it.
//
// References are followed with an explicit work stack, not one JavaScript
// call per link: a formula that meets a cell not computed yet stops, the cell
// is computed first, and the formula runs again. A chain of thousands of
// cells therefore cannot overflow the call stack. Ranges keep running totals
// per computation, so a running sum down a column (=SUM($B$2:B2) …) reads
// each cell once instead of once per row below it.

import { type CellValue, ERRORS, isError } from './cellValue';
import { cellLiteral, isFormula } from './cells';
import { evaluate } from './formula/evaluate';
import { type FormulaNode, parseFormula } from './formula/parser';
import { type CellReader, type NumberStats, RangeRef, single } from './formula/values';

export type SheetValues = CellValue[][];

const PENDING = Symbol('pending');
const IN_PROGRESS = Symbol('in progress');
type Slot = CellValue | typeof PENDING | typeof IN_PROGRESS;

/** Thrown inside an evaluation that needs cells not computed yet, as flat [row, col, row, col, …]. */
class Suspend {
  constructor(readonly cells: number[]) {}
}

/** Caches that outlive one computation: they hold only pure functions of a text. */
const CACHE_LIMIT = 200_000;
const trees = new Map<string, FormulaNode | ReturnType<typeof parseFormula>>();
const literals = new Map<string, CellValue>();

function treeOf(formula: string): ReturnType<typeof parseFormula> {
  let tree = trees.get(formula);
  if (tree === undefined) {
    if (trees.size >= CACHE_LIMIT) trees.clear();
    tree = parseFormula(formula);
    trees.set(formula, tree);
  }
  return tree;
}

function literalOf(input: string): CellValue {
  let value = literals.get(input);
  if (value === undefined) {
    if (literals.size >= CACHE_LIMIT) literals.clear();
    value = cellLiteral(input);
    literals.set(input, value);
  }
  return value;
}

class Computation implements CellReader {
  readonly slots: Slot[][];
  /** Per column: rows above this one are all computed. */
  private readonly readyTo: number[] = [];
  private readonly totals = new Map<string, { r2: number; stats: NumberStats }>();

  constructor(readonly inputs: string[][]) {
    this.slots = inputs.map((row) => row.map((input) => (isFormula(input) ? PENDING : literalOf(input))));
  }

  cell(r: number, c: number): CellValue {
    const row = this.slots[r];
    if (row === undefined || c >= row.length) return null;
    const slot = row[c];
    if (slot === PENDING) throw new Suspend([r, c]);
    if (slot === IN_PROGRESS) return ERRORS.circ;
    return slot;
  }

  /**
   * Makes sure every cell of the range is computed (or suspends for those
   * that are not); true when the range holds a cell under evaluation, whose
   * value this reader sees as "#CIRK!".
   */
  private prepare(range: RangeRef): boolean {
    const lastRow = Math.min(range.r2, this.slots.length - 1);
    const missing: number[] = [];
    let looping = false;
    for (let c = range.c1; c <= range.c2; c++) {
      let ready = this.readyTo[c] ?? 0;
      while (ready <= lastRow && this.isDone(ready, c)) ready += 1;
      this.readyTo[c] = ready;
      if (ready > lastRow) continue;
      for (let r = Math.max(range.r1, ready); r <= lastRow; r++) {
        const slot = this.slots[r][c];
        if (slot === PENDING) missing.push(r, c);
        else if (slot === IN_PROGRESS) looping = true;
      }
    }
    if (missing.length > 0) throw new Suspend(missing);
    return looping;
  }

  private isDone(r: number, c: number): boolean {
    const row = this.slots[r];
    if (c >= row.length) return true;
    const slot = row[c];
    return slot !== PENDING && slot !== IN_PROGRESS;
  }

  values(range: RangeRef): CellValue[] {
    this.prepare(range);
    const out: CellValue[] = [];
    for (let r = range.r1; r <= range.r2; r++) {
      const row = this.slots[r];
      for (let c = range.c1; c <= range.c2; c++) out.push(row === undefined || c >= row.length ? null : this.cell(r, c));
    }
    return out;
  }

  stats(range: RangeRef): NumberStats {
    const looping = this.prepare(range);
    const key = `${range.r1}:${range.c1}:${range.c2}`;
    const known = looping ? undefined : this.totals.get(key);
    if (known && known.r2 === range.r2) return known.stats;
    const start = known && known.r2 < range.r2 ? known : undefined;
    const stats: NumberStats = start ? { ...start.stats } : { sum: 0, count: 0, min: Infinity, max: -Infinity, error: null };
    const lastRow = Math.min(range.r2, this.slots.length - 1);
    for (let r = start ? start.r2 + 1 : range.r1; r <= lastRow; r++) {
      const row = this.slots[r];
      const end = Math.min(range.c2, row.length - 1);
      for (let c = range.c1; c <= end; c++) {
        const value = this.cell(r, c);
        if (typeof value === 'number') {
          stats.sum += value;
          stats.count += 1;
          if (value < stats.min) stats.min = value;
          if (value > stats.max) stats.max = value;
        } else if (stats.error === null && isError(value)) stats.error = value;
      }
    }
    if (!looping && (!known || start)) this.totals.set(key, { r2: range.r2, stats });
    return stats;
  }

  private evaluateCell(r: number, c: number): CellValue {
    const tree = treeOf(this.inputs[r][c]);
    if (isError(tree)) return tree;
    const value = single(evaluate(tree, this), this);
    if (typeof value === 'number' && !Number.isFinite(value)) return ERRORS.num;
    return value === null ? 0 : value;
  }

  /** Computes cell (r, c) and whatever it needs first, on an explicit stack. */
  run(r0: number, c0: number): void {
    const stack = [r0, c0];
    while (stack.length > 0) {
      const c = stack[stack.length - 1];
      const r = stack[stack.length - 2];
      const slot = this.slots[r][c];
      if (slot !== PENDING && slot !== IN_PROGRESS) {
        stack.length -= 2;
        continue;
      }
      this.slots[r][c] = IN_PROGRESS;
      try {
        this.slots[r][c] = this.evaluateCell(r, c);
        stack.length -= 2;
      } catch (failure) {
        if (failure instanceof Suspend) {
          const need = failure.cells;
          for (let i = need.length - 2; i >= 0; i -= 2) stack.push(need[i], need[i + 1]);
        } else {
          this.slots[r][c] = ERRORS.value;
          stack.length -= 2;
        }
      }
    }
  }
}

/** The stored rows as texts, whatever they hold. */
function inputsOf(rows: unknown): string[][] {
  if (!Array.isArray(rows)) return [];
  const inputs: string[][] = new Array(rows.length);
  for (let r = 0; r < rows.length; r++) {
    const row: unknown = rows[r];
    if (!Array.isArray(row)) {
      inputs[r] = [];
      continue;
    }
    const cells: string[] = new Array(row.length);
    for (let c = 0; c < row.length; c++) cells[c] = typeof row[c] === 'string' ? row[c] : '';
    inputs[r] = cells;
  }
  return inputs;
}

function sameInputs(a: string[][], b: string[][]): boolean {
  if (a.length !== b.length) return false;
  for (let r = 0; r < a.length; r++) {
    const x = a[r];
    const y = b[r];
    if (x.length !== y.length) return false;
    for (let c = 0; c < x.length; c++) if (x[c] !== y[c]) return false;
  }
  return true;
}

/** The last computation, so that saving right after an edit does not compute the same sheet again. */
let last: { inputs: string[][]; values: SheetValues } | undefined;

/**
 * The values of all cells, in the shape of `rows` (each row as long as the
 * stored one). Never throws; the result is shared with the next call for the
 * same cells, so treat it as read-only.
 */
export function computeSheet(rows: readonly (readonly string[])[]): SheetValues {
  const inputs = inputsOf(rows);
  if (last && sameInputs(last.inputs, inputs)) return last.values;
  const computation = new Computation(inputs);
  for (let r = 0; r < inputs.length; r++) {
    const row = computation.slots[r];
    for (let c = 0; c < row.length; c++) if (row[c] === PENDING) computation.run(r, c);
  }
  const values = computation.slots as SheetValues;
  last = { inputs, values };
  return values;
}
