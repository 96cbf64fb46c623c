// A sheet as CSV the Danish way: ";" between cells, decimal comma, values
// only (never formulas). A text that a spreadsheet program would take for a
// formula gets an apostrophe in front, so opening the file runs nothing.

import { type CellFormat, decimalsOf, formatFixed, formatValue } from './cellFormat';
import { isError } from './cellValue';
import { computeSheet } from './computeSheet';
import { cellKey, trimRows } from './sheetContent';

const NEEDS_QUOTES = /[;"\r\n]/;

export function sheetToCsv(rows: readonly (readonly string[])[], fmt: Record<string, CellFormat> = {}): string {
  const trimmed = trimRows(rows);
  const values = computeSheet(trimmed);
  return values
    .map((row, r) =>
      row
        .map((value, c) => {
          const format = fmt[cellKey(r, c)];
          let text: string;
          if (value === null) text = '';
          else if (typeof value === 'number') {
            const dec = decimalsOf(format?.dec);
            if (format?.num === 'percent') text = `${formatFixed(value * 100, dec ?? 0, false)} %`;
            else if (format?.num === 'number' || format?.num === 'currency') text = formatFixed(value, dec ?? 2, false);
            else text = formatValue(value, { dec });
          } else {
            text = formatValue(value, format);
            if (/^[=+\-@]/.test(text) && !isError(value)) text = `'${text}`;
          }
          return NEEDS_QUOTES.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
        })
        .join(';'),
    )
    .join('\r\n');
}
