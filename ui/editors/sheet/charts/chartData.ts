// Reading chart data out of a block of computed cell values: a first row with
// a label is the series names, a first column with a label the categories.
// For a scatter chart a first column of numbers is the x values, since a
// scatter of two numeric columns plots the second against the first.

import { formatValue } from '../cellFormat';
import type { CellValue } from '../cellValue';
import { cellName, parseRange } from '../cells';
import type { SheetValues } from '../computeSheet';
import { widestRow } from '../selection';
import type { ChartType } from '../sheetContent';

export interface ChartSeries {
  name: string;
  /** One per category; null where the cell holds no finite number. */
  values: (number | null)[];
}

export interface ChartData {
  categories: string[];
  series: ChartSeries[];
}

const isEmpty = (value: CellValue) => value === null || value === undefined || value === '';
const isNumber = (value: CellValue): value is number => typeof value === 'number' && Number.isFinite(value);
/** Text, a truth value or an error. */
const isLabel = (value: CellValue) => !isEmpty(value) && !isNumber(value);

/**
 * The chart data of `range` in `values`, or undefined when the range cannot
 * be read or leaves no data row or no data column.
 */
/** More cells than any chart can show: a range this big is read only as far as the stored cells reach. */
const DRAWN_CELLS_LIMIT = 100_000;

/**
 * The range, or for a huge one its part over the stored cells: A1:ZZZ999999
 * read cell by cell would freeze the window, and every export that draws it.
 */
export function drawnRange(range: string, values: SheetValues): string {
  const area = parseRange(range);
  if (!area || (area.r2 - area.r1 + 1) * (area.c2 - area.c1 + 1) <= DRAWN_CELLS_LIMIT) return range;
  const r2 = Math.min(area.r2, Math.max(area.r1, values.length - 1));
  const c2 = Math.min(area.c2, Math.max(area.c1, widestRow(values) - 1));
  return `${cellName(area.r1, area.c1)}:${cellName(r2, c2)}`;
}

export function chartDataFromRange(values: SheetValues, range: string, type: ChartType = 'column'): ChartData | undefined {
  const area = parseRange(drawnRange(range, values));
  if (!area) return undefined;
  const { r1, c1, r2, c2 } = area;
  const at = (r: number, c: number): CellValue => values[r]?.[c] ?? null;

  let hasHeader = false;
  for (let c = c1; c <= c2 && !hasHeader; c++) hasHeader = isLabel(at(r1, c));
  const firstDataRow = hasHeader ? r1 + 1 : r1;

  let firstColumnLabel = false;
  let firstColumnNumber = false;
  for (let r = firstDataRow; r <= r2; r++) {
    const value = at(r, c1);
    firstColumnLabel ||= isLabel(value);
    firstColumnNumber ||= isNumber(value);
  }
  const wide = c2 > c1;
  const hasLabelColumn = wide && (firstColumnLabel || (type === 'scatter' && firstColumnNumber));
  const firstDataColumn = hasLabelColumn ? c1 + 1 : c1;
  if (firstDataRow > r2 || firstDataColumn > c2) return undefined;

  const categories: string[] = [];
  for (let r = firstDataRow; r <= r2; r++) {
    categories.push(hasLabelColumn ? formatValue(at(r, c1)) : String(r - firstDataRow + 1));
  }
  const series: ChartSeries[] = [];
  for (let c = firstDataColumn; c <= c2; c++) {
    const header = hasHeader ? formatValue(at(r1, c)) : '';
    const name = header !== '' ? header : `Serie ${c - firstDataColumn + 1}`;
    const column: (number | null)[] = [];
    for (let r = firstDataRow; r <= r2; r++) {
      const value = at(r, c);
      column.push(isNumber(value) ? value : null);
    }
    series.push({ name, values: column });
  }
  return { categories, series };
}

/**
 * A category read as an x value: a Danish number with its points removed and
 * a comma as the decimal separator; undefined when it gives no number.
 */
export function categoryX(category: string): number | undefined {
  const plain = category.trim().replace(/\./g, '').replace(',', '.');
  if (!/^[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?$/.test(plain)) return undefined;
  const x = Number(plain);
  return Number.isFinite(x) ? x : undefined;
}
