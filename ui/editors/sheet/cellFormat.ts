// How a value looks under a cell format, the same in the grid, the preview,
// the PDF and the CSV: Danish decimal comma, "." between thousands.

import { type CellValue, ERRORS, isError } from './cellValue';

export type NumberFormat = 'general' | 'number' | 'percent' | 'currency';
export type Align = 'left' | 'center' | 'right';

export interface CellFormat {
  bold?: boolean | null;
  italic?: boolean | null;
  align?: Align | null;
  fill?: string | null;
  num?: NumberFormat | null;
  dec?: number | null;
}

export const NUMBER_FORMATS: readonly NumberFormat[] = ['general', 'number', 'percent', 'currency'];
export const ALIGNS: readonly Align[] = ['left', 'center', 'right'];

/** A stored decimal count as an integer 0-10, or undefined when it is none. */
export function decimalsOf(dec: unknown): number | undefined {
  if (typeof dec !== 'number' || !Number.isFinite(dec)) return undefined;
  return Math.min(10, Math.max(0, Math.round(dec)));
}

/** The general display: up to 10 decimals of 15 significant digits, exponent form at the extremes. */
export function formatGeneral(value: number): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) return ERRORS.num.code;
  if (value === 0) return '0';
  const size = Math.abs(value);
  if (size >= 1e15 || size < 1e-9) return value.toExponential(5).replace('.', ',');
  // 15 significant digits, of which at most 10 after the comma. Rounding the
  // digits themselves (not the number, then printing its binary expansion)
  // keeps 5327672374,1217 from showing as 5327672374,1217002869.
  const whole = Math.trunc(size);
  const decimals = whole === 0 ? 10 : Math.min(10, Math.max(0, 15 - String(whole).length));
  const fixed = value.toFixed(decimals);
  return (decimals > 0 ? fixed.replace(/\.?0+$/, '') : fixed).replace('.', ',');
}

/**
 * `value` with exactly `decimals` decimals and a decimal comma, "." between
 * thousands when `grouped`. A rounding to zero shows no minus sign.
 */
export function formatFixed(value: number, decimals: number, grouped: boolean): string {
  if (!Number.isFinite(value)) return ERRORS.num.code;
  if (Math.abs(value) >= 1e21) return formatGeneral(value);
  let text = value.toFixed(decimalsOf(decimals) ?? 0);
  if (/^-[0.]+$/.test(text)) text = text.slice(1);
  const [whole, fraction] = text.split('.');
  const sign = whole.startsWith('-') ? '-' : '';
  const digits = sign ? whole.slice(1) : whole;
  const shown = grouped ? digits.replace(/\B(?=(\d{3})+$)/g, '.') : digits;
  return sign + shown + (fraction === undefined ? '' : `,${fraction}`);
}

/** The text shown for a value under a cell format. */
export function formatValue(value: CellValue, format?: CellFormat | null): string {
  if (value === null || value === undefined) return '';
  if (isError(value)) return value.code;
  if (value === true) return 'SAND';
  if (value === false) return 'FALSK';
  if (typeof value !== 'number') return String(value);
  const dec = decimalsOf(format?.dec);
  switch (format?.num) {
    case 'number':
      return formatFixed(value, dec ?? 2, true);
    case 'percent':
      return `${formatFixed(value * 100, dec ?? 0, true)} %`;
    case 'currency':
      return `${formatFixed(value, dec ?? 2, true)} kr.`;
    default:
      return dec === undefined ? formatGeneral(value) : formatFixed(value, dec, false);
  }
}

/** Numbers right, truth values and errors centred, the rest left. */
export function alignFor(value: CellValue): Align {
  if (typeof value === 'number') return 'right';
  if (typeof value === 'boolean' || isError(value)) return 'center';
  return 'left';
}
