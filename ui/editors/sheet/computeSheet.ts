// Computing every cell of a sheet. Each formula runs once per computation
// (the cells are memoised), equal formula texts parse once, and a loop of
// references ends as "#CIRK!" in the cell that closes it and in all that
// depend on it.
//
// An editor computes again after every commit. Each computation records what
// every formula read, so the next one, when only a few cells changed,
// computes again just the cells that depend on them (found in the order the
// last computation finished its cells) and keeps the values of the rest.
// Where that order cannot be trusted (a loop of references, a formula that
// failed midway) it computes everything.

import type { CellValue } from './cellValue';
import { isFormula } from './cells';
import { Computation, KEY_COLUMNS, keyOf, literalOf, PENDING, type Reads, type Slot } from './computation';

export type SheetValues = CellValue[][];

/** Counts of marked rows in one column, for "is any row in r1..r2 marked?" in logarithmic time. */
class MarkedRows {
  private readonly tree: Int32Array;
  constructor(size: number) {
    this.tree = new Int32Array(size + 1);
  }
  mark(row: number): void {
    for (let i = row + 1; i < this.tree.length; i += i & -i) this.tree[i] += 1;
  }
  private before(row: number): number {
    let sum = 0;
    for (let i = Math.min(row, this.tree.length - 1); i > 0; i -= i & -i) sum += this.tree[i];
    return sum;
  }
  any(r1: number, r2: number): boolean {
    return this.before(r2 + 1) - this.before(r1) > 0;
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

/** Cells whose input differs, as [row, col] pairs; undefined when more than `limit` differ. */
function changedCells(before: string[][], after: string[][], limit: number): number[] | undefined {
  const changed: number[] = [];
  const rows = Math.max(before.length, after.length);
  for (let r = 0; r < rows; r++) {
    const x = before[r] ?? [];
    const y = after[r] ?? [];
    if (x === y) continue;
    const cols = Math.max(x.length, y.length);
    for (let c = 0; c < cols; c++) {
      if ((x[c] ?? '') === (y[c] ?? '')) continue;
      changed.push(r, c);
      if (changed.length > 2 * limit) return undefined;
    }
  }
  return changed;
}

function sameShape(a: string[][], b: string[][]): boolean {
  return a.length === b.length && a.every((row, r) => row.length === b[r].length);
}

/** The largest number of changed cells worth an update of only their dependents. */
const UPDATE_LIMIT = 2000;

/**
 * The computation of `inputs` made from `previous` by computing again only
 * the cells that depend on `changed`; undefined when that is not possible.
 */
function update(previous: Computation, inputs: string[][], changed: number[]): Computation | undefined {
  if (previous.untrusted) return undefined;
  const columns = new Map<number, MarkedRows>();
  const marked: Array<{ c: number; rows: MarkedRows }> = [];
  const height = Math.max(previous.inputs.length, inputs.length) + 1;
  const dirty = new Set<number>();
  const dirtyRows = new Map<number, number[]>(); // row to its dirty columns
  const markDirty = (r: number, c: number) => {
    dirty.add(keyOf(r, c));
    const cols = dirtyRows.get(r);
    if (cols) cols.push(c);
    else dirtyRows.set(r, [c]);
    let column = columns.get(c);
    if (!column) {
      columns.set(c, (column = new MarkedRows(height)));
      marked.push({ c, rows: column });
    }
    column.mark(r);
  };
  for (let i = 0; i < changed.length; i += 2) markDirty(changed[i], changed[i + 1]);
  const readsDirty = (reads: Reads) => {
    for (const read of reads) {
      if (typeof read === 'number') {
        if (dirty.has(read)) return true;
      } else {
        for (let i = 0; i < marked.length; i++) {
          const { c, rows } = marked[i];
          if (c >= read.c1 && c <= read.c2 && rows.any(read.r1, Math.min(read.r2, height - 1))) return true;
        }
      }
    }
    return false;
  };
  const kept: number[] = [];
  for (const key of previous.order) {
    if (dirty.has(key)) continue;
    if (readsDirty(previous.reads.get(key)!)) markDirty(Math.floor(key / KEY_COLUMNS), key % KEY_COLUMNS);
    else kept.push(key);
  }
  const slots: Slot[][] = new Array(inputs.length);
  for (let r = 0; r < inputs.length; r++) {
    const row = inputs[r];
    const old = previous.inputs[r];
    const oldSlots = previous.slots[r];
    if (oldSlots !== undefined && old.length === row.length) {
      const cols = dirtyRows.get(r);
      // Rows without a change share their values with the last result, which nothing writes to again.
      if (!cols) {
        slots[r] = oldSlots;
        continue;
      }
      const out = oldSlots.slice();
      for (const c of cols) if (c < row.length) out[c] = isFormula(row[c]) ? PENDING : literalOf(row[c]);
      slots[r] = out;
      continue;
    }
    const out: Slot[] = new Array(row.length);
    for (let c = 0; c < row.length; c++) {
      const input = row[c];
      if (!isFormula(input)) out[c] = old !== undefined && old[c] === input ? oldSlots[c] : literalOf(input);
      else out[c] = dirty.has(keyOf(r, c)) ? PENDING : oldSlots[c];
    }
    slots[r] = out;
  }
  // The last computation is done with: its records of what each cell read carry on.
  const reads = previous.reads;
  for (const key of dirty) reads.delete(key);
  const next = new Computation(inputs, slots, reads, kept);
  next.runAll();
  return next;
}

/** The last computation: the next call starts from it when it can. */
let last: Computation | undefined;

/**
 * The values of all cells, in the shape of `rows` (each row as long as the
 * stored one). Never throws; the result is shared with the next call for the
 * same cells, so treat it as read-only.
 */
export function computeSheet(rows: readonly (readonly string[])[]): SheetValues {
  const inputs = inputsOf(rows);
  const changed = last && changedCells(last.inputs, inputs, UPDATE_LIMIT);
  if (last && changed && changed.length === 0 && sameShape(last.inputs, inputs)) return last.slots as SheetValues;
  last = (last && changed && update(last, inputs, changed)) || computeAll(inputs);
  return last.slots as SheetValues;
}

/** The same values as `computeSheet`, computed from nothing (what the updates are held to). */
export function computeSheetAfresh(rows: readonly (readonly string[])[]): SheetValues {
  return computeAll(inputsOf(rows)).slots as SheetValues;
}

function computeAll(inputs: string[][]): Computation {
  const computation = new Computation(inputs);
  computation.runAll();
  return computation;
}
