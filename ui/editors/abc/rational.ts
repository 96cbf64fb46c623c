// Exact fractions for the algebra calculator. Numerators and denominators stay
// safe integers: every product and sum is checked, so a result is either exact
// or the calculation stops with the "too large" sentence.

/** An error whose message is shown to the student as the calculator's answer. */
export class AlgebraError extends Error {}

export const TOO_LARGE = 'Tallene bliver for store.';
export const DIVIDE_BY_ZERO = 'Du kan ikke dele med 0.';

export interface Rational {
  readonly n: number;
  /** Always > 0; n/d is reduced. */
  readonly d: number;
}

function gcd(a: number, b: number): number {
  a = Math.abs(a);
  b = Math.abs(b);
  while (b) [a, b] = [b, a % b];
  return a;
}

/** A safe integer, or the "too large" error. Floats round monotonically, so an inexact result never looks safe. */
function safe(value: number): number {
  if (!Number.isSafeInteger(value)) throw new AlgebraError(TOO_LARGE);
  return value;
}

export function rational(n: number, d = 1): Rational {
  if (d === 0) throw new AlgebraError(DIVIDE_BY_ZERO);
  safe(n);
  safe(d);
  const g = gcd(n, d) || 1;
  const sign = d < 0 ? -1 : 1;
  return { n: (sign * n) / g || 0, d: (sign * d) / g };
}

export const ZERO = rational(0);
export const ONE = rational(1);

/** A number literal as typed: 2,5 and 2.5 are both 5/2. */
export function parseLiteral(text: string): Rational {
  const [whole, fraction = ''] = text.split(/[.,]/);
  const digits = whole + fraction;
  const n = Number(digits);
  const d = 10 ** fraction.length;
  if (!Number.isSafeInteger(n) || !Number.isSafeInteger(d)) throw new AlgebraError(TOO_LARGE);
  return rational(n, d);
}

export function add(a: Rational, b: Rational): Rational {
  const g = gcd(a.d, b.d);
  const n = safe(safe(a.n * (b.d / g)) + safe(b.n * (a.d / g)));
  return rational(n, safe(a.d * (b.d / g)));
}

export function multiply(a: Rational, b: Rational): Rational {
  // Cross-reduce first so that products stay as small as the answer allows.
  const g1 = gcd(a.n, b.d) || 1;
  const g2 = gcd(b.n, a.d) || 1;
  return rational(safe((a.n / g1) * (b.n / g2)), safe((a.d / g2) * (b.d / g1)));
}

export function negate(a: Rational): Rational {
  return rational(-a.n, a.d);
}

export function inverse(a: Rational): Rational {
  if (a.n === 0) throw new AlgebraError(DIVIDE_BY_ZERO);
  return rational(a.d, a.n);
}

export function isZero(a: Rational): boolean {
  return a.n === 0;
}

export function isInteger(a: Rational): boolean {
  return a.d === 1;
}

export function valueOf(a: Rational): number {
  return a.n / a.d;
}

export function compare(a: Rational, b: Rational): number {
  return valueOf(add(a, negate(b)));
}

/** The exact square root when numerator and denominator are perfect squares, else null. */
export function exactSquareRoot(a: Rational): Rational | null {
  if (a.n < 0) return null;
  const n = Math.round(Math.sqrt(a.n));
  const d = Math.round(Math.sqrt(a.d));
  return n * n === a.n && d * d === a.d ? rational(n, d) : null;
}

const MINUS = '\u2212';

/** "n" or "n/d", a minus as U+2212. */
export function fractionText(a: Rational): string {
  const body = a.d === 1 ? String(Math.abs(a.n)) : `${Math.abs(a.n)}/${a.d}`;
  return a.n < 0 ? MINUS + body : body;
}

/** Rounded to at most four decimals, Danish decimal comma, no grouping, a minus as U+2212. */
export function approximateText(value: number): string {
  const rounded = Math.round(Math.abs(value) * 1e4) / 1e4;
  if (rounded === 0) return '0';
  const body = String(Number(rounded.toFixed(4))).replace('.', ',');
  return value < 0 ? MINUS + body : body;
}

/** Integers as plain digits (a negative one keeps the hyphen-minus); other values as fraction ≈ approximation. */
export function valueText(a: Rational): string {
  if (a.d === 1) return String(a.n);
  return `${fractionText(a)} ≈ ${approximateText(valueOf(a))}`;
}
