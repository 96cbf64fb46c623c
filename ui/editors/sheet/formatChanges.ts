// What the toolbar's format buttons do to one cell's format.

import type { CellFormat } from './cellFormat';

const fixedDecimals = (format: CellFormat) => format.num === 'number' || format.num === 'currency';

/** One decimal fewer (a cell without its own count starts from 2 in number and currency, else 1), not below 0. */
export function fewerDecimals(format: CellFormat): CellFormat {
  const current = format.dec ?? (fixedDecimals(format) ? 2 : 1);
  return { ...format, dec: Math.max(0, current - 1) };
}

/** One decimal more (a cell without its own count starts from 2 in number and currency, else 0), not above 10. */
export function moreDecimals(format: CellFormat): CellFormat {
  const current = format.dec ?? (fixedDecimals(format) ? 2 : 0);
  return { ...format, dec: Math.min(10, current + 1) };
}
