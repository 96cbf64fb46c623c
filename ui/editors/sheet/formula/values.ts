// What a formula's parts evaluate to: a cell value, or a range kept as its
// corners until a function reads it. The reader hands out the cells' values.

import { type CellValue, ERRORS, type ErrorValue } from '../cellValue';

export class RangeRef {
  constructor(
    readonly r1: number,
    readonly c1: number,
    readonly r2: number,
    readonly c2: number,
  ) {}

  get size(): number {
    return (this.r2 - this.r1 + 1) * (this.c2 - this.c1 + 1);
  }
}

export type Value = CellValue | RangeRef;

/** The numbers of a range with the first error in it (row-major), as the aggregates need them. */
export interface NumberStats {
  sum: number;
  count: number;
  min: number;
  max: number;
  error: ErrorValue | null;
}

export interface CellReader {
  cell(r: number, c: number): CellValue;
  /** The range's values in row-major order. */
  values(range: RangeRef): CellValue[];
  stats(range: RangeRef): NumberStats;
}

/** A range of one cell is that cell's value; a larger range is "#VÆRDI!". */
export function single(value: Value, cells: CellReader): CellValue {
  if (!(value instanceof RangeRef)) return value;
  return value.size === 1 ? cells.cell(value.r1, value.c1) : ERRORS.value;
}
