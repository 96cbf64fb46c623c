// One computation of a sheet: every cell's slot (a value, or pending, or
// under evaluation), the explicit work stack that follows references, the
// running totals of ranges, and the record of what each formula read, which
// the next computation uses to compute again only what a change touches.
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

export const PENDING = Symbol('pending');
const IN_PROGRESS = Symbol('in progress');
export type Slot = CellValue | typeof PENDING | typeof IN_PROGRESS;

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

export function literalOf(input: string): CellValue {
  let value = literals.get(input);
  if (value === undefined) {
    if (literals.size >= CACHE_LIMIT) literals.clear();
    value = cellLiteral(input);
    literals.set(input, value);
  }
  return value;
}

/** What one formula read in its last evaluation: cells by key, and ranges. */
export type Reads = Array<number | RangeRef>;

/** Cell keys: every column a reference can name fits below this. */
export const KEY_COLUMNS = 20_000;
export const keyOf = (r: number, c: number) => r * KEY_COLUMNS + c;

export class Computation implements CellReader {
  readonly slots: Slot[][];
  /** Per formula cell, what it read. */
  readonly reads: Map<number, Reads>;
  /** Formula cells in the order they were finished: each after every cell it read. */
  readonly order: number[];
  /** A loop was met or a formula failed midway: the finishing order is no guide for the next computation. */
  untrusted = false;
  /** Per column: rows above this one are all computed. */
  private readonly readyTo: number[] = [];
  /** Running totals of ranges by their top row and columns, each at its lowest row read so far. */
  private readonly totals = new Map<number, { r2: number; stats: NumberStats }>();
  private reading: Reads = [];

  constructor(
    readonly inputs: string[][],
    slots?: Slot[][],
    reads?: Map<number, Reads>,
    order?: number[],
  ) {
    this.slots = slots ?? inputs.map((row) => row.map((input) => (isFormula(input) ? PENDING : literalOf(input))));
    this.reads = reads ?? new Map();
    this.order = order ?? [];
  }

  cell(r: number, c: number): CellValue {
    this.reading.push(keyOf(r, c));
    const row = this.slots[r];
    if (row === undefined || c >= row.length) return null;
    const slot = row[c];
    if (slot === PENDING) throw new Suspend([r, c]);
    if (slot === IN_PROGRESS) {
      this.untrusted = true;
      return ERRORS.circ;
    }
    return slot;
  }

  /**
   * Makes sure every cell of the range is computed (or suspends for those
   * that are not); true when the range holds a cell under evaluation, whose
   * value this reader sees as "#CIRK!".
   */
  private prepare(range: RangeRef): boolean {
    this.reading.push(range);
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
    if (looping) this.untrusted = true;
    return looping;
  }

  private isDone(r: number, c: number): boolean {
    const row = this.slots[r];
    if (c >= row.length) return true;
    const slot = row[c];
    return slot !== PENDING && slot !== IN_PROGRESS;
  }

  private slotValue(r: number, c: number): CellValue {
    const row = this.slots[r];
    if (row === undefined || c >= row.length) return null;
    const slot = row[c];
    return slot === IN_PROGRESS ? ERRORS.circ : (slot as CellValue);
  }

  values(range: RangeRef): CellValue[] {
    this.prepare(range);
    const out: CellValue[] = [];
    for (let r = range.r1; r <= range.r2; r++) {
      for (let c = range.c1; c <= range.c2; c++) out.push(this.slotValue(r, c));
    }
    return out;
  }

  stats(range: RangeRef): NumberStats {
    const looping = this.prepare(range);
    const key = range.r1 < 1e6 ? (range.r1 * KEY_COLUMNS + range.c1) * KEY_COLUMNS + range.c2 : -1;
    const known = looping || key < 0 ? undefined : this.totals.get(key);
    if (known && known.r2 === range.r2) return known.stats;
    // A total known down to a row above this range's end is carried on in place.
    const start = known && known.r2 < range.r2 ? known : undefined;
    const stats: NumberStats = start ? start.stats : { sum: 0, count: 0, min: Infinity, max: -Infinity, error: null };
    const lastRow = Math.min(range.r2, this.slots.length - 1);
    for (let r = start ? start.r2 + 1 : range.r1; r <= lastRow; r++) {
      const end = Math.min(range.c2, this.slots[r].length - 1);
      for (let c = range.c1; c <= end; c++) {
        const value = this.slotValue(r, c);
        if (typeof value === 'number') {
          stats.sum += value;
          stats.count += 1;
          if (value < stats.min) stats.min = value;
          if (value > stats.max) stats.max = value;
        } else if (stats.error === null && isError(value)) stats.error = value;
      }
    }
    if (start) start.r2 = range.r2;
    else if (!looping && !known && key >= 0) this.totals.set(key, { r2: range.r2, stats });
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
      this.reading = [];
      try {
        this.slots[r][c] = this.evaluateCell(r, c);
        this.finish(r, c);
        stack.length -= 2;
      } catch (failure) {
        if (failure instanceof Suspend) {
          const need = failure.cells;
          for (let i = need.length - 2; i >= 0; i -= 2) stack.push(need[i], need[i + 1]);
        } else {
          this.slots[r][c] = ERRORS.value;
          this.untrusted = true;
          this.finish(r, c);
          stack.length -= 2;
        }
      }
    }
  }

  private finish(r: number, c: number): void {
    const key = keyOf(r, c);
    this.reads.set(key, this.reading);
    this.order.push(key);
  }

  /** Computes every formula cell still pending, in row-major order. */
  runAll(): void {
    for (let r = 0; r < this.slots.length; r++) {
      const row = this.slots[r];
      for (let c = 0; c < row.length; c++) if (row[c] === PENDING) this.run(r, c);
    }
  }
}
