// What a workbook's number format means here: one of the sheet's own number
// formats with its decimals, a date (the value becomes its date text), or
// nothing we show.

import type { NumberFormat } from '../cellFormat';

export interface FormatKind {
  num: NumberFormat | 'date' | null;
  dec?: number;
}

const DATE_IDS = new Set([14, 15, 16, 17, 22, 27, 30, 36, 45, 46, 47, 50, 57]);
const BUILT_IN: Readonly<Record<number, FormatKind>> = {
  2: { num: 'number', dec: 2 },
  3: { num: 'number', dec: 0 },
  4: { num: 'number', dec: 2 },
  9: { num: 'percent', dec: 0 },
  10: { num: 'percent', dec: 2 },
};
const CURRENCY_MARK = '¤';
const CURRENCY_WORD = /kr|dkk|€|\$/i;

/** The kind of the format with this id and, for a custom one, this code. */
export function formatKind(id: number, code: string | undefined): FormatKind {
  if (BUILT_IN[id]) return BUILT_IN[id];
  if (DATE_IDS.has(id)) return { num: 'date' };
  if (code === undefined || code === '') return { num: null };
  const section = code
    .split(';')[0]
    .replace(/"[^"]*"|\\.|\[[^\]]*\]/g, (piece) => (CURRENCY_WORD.test(piece) ? CURRENCY_MARK : ''));
  const decimals = /0[.,](0*)/.exec(section);
  const dec = decimals ? decimals[1].length : 0;
  if (section.includes('%')) return { num: 'percent', dec };
  if (/[dmy]/i.test(section) && !/[0#]/.test(section)) return { num: 'date' };
  if (section.includes(CURRENCY_MARK) || /kr|€|\$/i.test(section)) return { num: 'currency', dec };
  if (/0[.,]0/.test(section)) return { num: 'number', dec };
  return { num: null };
}
