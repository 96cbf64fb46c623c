// A formula from a workbook is kept only when our engine computes the value
// the other program stored for it; otherwise the cell takes that value. A
// formula that merely reads a wrong one would mismatch too, so a mismatch is
// replaced only once every formula it reads matches or has been replaced
// (roots first), and the sheet is computed again: the reader then gets its
// chance with the corrected value.

import { type CellValue, isError } from '../cellValue';
import { computeSheetAfresh } from '../computeSheet';
import { englishErrorCode } from '../errorCodes';
import { type FormulaNode, parseFormula } from '../formula/parser';

/** A cell whose input is a formula, with what the workbook stored for it. */
export interface CheckedFormula {
  row: number;
  col: number;
  /** The value stored for the cell; undefined when none was. */
  cached: number | string | boolean | undefined;
  /** The input that stands for the stored value. */
  cachedInput: string;
}

// Rounds of replacing; after the last, every mismatch left takes its value at once.
const MAX_ROUNDS = 8;

/** Whether a computed value is the one stored. */
export function sameValue(computed: CellValue, cached: CheckedFormula['cached']): boolean {
  if (cached === undefined) return !isError(computed);
  // Workbooks store errors under their English codes.
  if (isError(computed)) return computed.code === String(cached) || englishErrorCode(computed) === String(cached);
  if (typeof computed === 'number' && typeof cached === 'number') {
    return Math.abs(computed - cached) <= 1e-9 * Math.max(1, Math.abs(cached));
  }
  if (typeof computed === 'boolean' || typeof cached === 'boolean') return computed === cached;
  return String(computed ?? '') === String(cached);
}

/** The cells and ranges a formula reads, as [r1, c1, r2, c2]. */
function readAreas(node: FormulaNode, out: number[][] = []): number[][] {
  switch (node.kind) {
    case 'ref':
      out.push([node.r, node.c, node.r, node.c]);
      break;
    case 'range':
      out.push([node.r1, node.c1, node.r2, node.c2]);
      break;
    case 'neg':
    case 'pct':
      readAreas(node.operand, out);
      break;
    case 'bin':
      readAreas(node.left, out);
      readAreas(node.right, out);
      break;
    case 'call':
      for (const arg of node.args) readAreas(arg, out);
      break;
    default:
  }
  return out;
}

/**
 * Replaces in `rows` (changed in place) each formula that does not compute
 * its stored value by the stored value's input; answers how many were replaced.
 */
export function checkFormulas(rows: string[][], formulas: readonly CheckedFormula[]): number {
  let open = [...formulas];
  let replaced = 0;
  for (let round = 1; open.length > 0; round++) {
    const values = computeSheetAfresh(rows);
    const wrong = open.filter((cell) => !sameValue(values[cell.row]?.[cell.col] ?? null, cell.cached));
    if (wrong.length === 0) break;
    let now = wrong;
    if (round < MAX_ROUNDS) {
      const count = countsOf(wrong, rows.length, Math.max(0, ...rows.map((row) => row.length)));
      const roots = wrong.filter((cell) => !readsAnother(rows[cell.row][cell.col], cell, count));
      // Mismatches that read one another in a ring have no root: all go.
      if (roots.length > 0) now = roots;
    }
    for (const cell of now) rows[cell.row][cell.col] = cell.cachedInput;
    replaced += now.length;
    const gone = new Set(now);
    open = open.filter((cell) => !gone.has(cell));
  }
  return replaced;
}

/** How many of `cells` lie in a rectangle, each answer in constant time (a table of running sums). */
function countsOf(cells: readonly CheckedFormula[], height: number, width: number) {
  const stride = width + 1;
  const sums = new Int32Array((height + 1) * stride);
  for (const cell of cells) sums[(cell.row + 1) * stride + cell.col + 1] += 1;
  for (let r = 1; r <= height; r++) {
    for (let c = 1; c <= width; c++) sums[r * stride + c] += sums[(r - 1) * stride + c] + sums[r * stride + c - 1] - sums[(r - 1) * stride + c - 1];
  }
  return (r1: number, c1: number, r2: number, c2: number): number => {
    const [top, left, bottom, right] = [Math.max(0, r1), Math.max(0, c1), Math.min(height - 1, r2), Math.min(width - 1, c2)];
    if (top > bottom || left > right) return 0;
    const at = (r: number, c: number) => sums[r * stride + c];
    return at(bottom + 1, right + 1) - at(top, right + 1) - at(bottom + 1, left) + at(top, left);
  };
}

function readsAnother(formula: string, self: CheckedFormula, count: ReturnType<typeof countsOf>): boolean {
  const tree = parseFormula(formula);
  if (isError(tree)) return false;
  return readAreas(tree).some(([r1, c1, r2, c2]) => {
    const inside = self.row >= r1 && self.row <= r2 && self.col >= c1 && self.col <= c2;
    return count(r1, c1, r2, c2) > (inside ? 1 : 0);
  });
}
