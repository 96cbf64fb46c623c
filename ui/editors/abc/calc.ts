// The Abc+ calculator: a line of school algebra in, an exact answer out. A
// plain expression is simplified; an equation is solved for its variable,
// with the working for linear and quadratic equations in one variable.
// Errors are answers too: Danish sentences with ok false, never thrown.

import { parseExpression } from './parse';
import {
  constantValue,
  degreeOf,
  fromTerms,
  negate,
  polynomialText,
  scale,
  subtract,
  variablesOf,
  type Polynomial,
  type Term,
} from './polynomial';
import {
  AlgebraError,
  ZERO,
  add,
  approximateText,
  compare,
  exactSquareRoot,
  fractionText,
  inverse,
  isZero,
  multiply,
  negate as negateRational,
  rational,
  valueOf,
  valueText,
  type Rational,
} from './rational';

export interface CalcResult {
  ok: boolean;
  text: string;
  steps?: string[];
}

export function calc(input: string): CalcResult {
  try {
    let text = input.trim();
    if (text.endsWith('=')) text = text.slice(0, -1);
    const sides = text.split('=');
    if (sides.length > 2) throw new AlgebraError('Brug kun ét lighedstegn.');
    if (sides.length === 1) {
      const value = parseExpression(sides[0]);
      const c = constantValue(value);
      return { ok: true, text: `= ${c ? valueText(c) : polynomialText(value)}` };
    }
    const left = parseExpression(sides[0]);
    const right = parseExpression(sides[1]);
    return solve(left, right);
  } catch (error) {
    if (error instanceof AlgebraError) return { ok: false, text: error.message };
    throw error;
  }
}

/** The coefficient of v^power in a polynomial of the one variable v. */
function coefficientOf(p: Polynomial, v: string, power: number): Rational {
  const key = power === 0 ? '' : `${v}:${power}`;
  return p.get(key)?.coefficient ?? ZERO;
}

function solve(left: Polynomial, right: Polynomial): CalcResult {
  const difference = subtract(left, right);
  const names = variablesOf(difference);
  if (names.length === 0) {
    return { ok: true, text: difference.size === 0 ? 'Sandt for alle værdier' : 'Falsk — de to sider er ikke lige store' };
  }
  if (names.length > 1) return { ok: true, text: solveForOne(difference) };
  const [v] = names;
  const degree = Math.max(...[...difference.values()].map((t) => degreeOf(t.exponents)));
  const first = `${polynomialText(left)} = ${polynomialText(right)}`;
  if (degree === 1) {
    const c1 = coefficientOf(difference, v, 1);
    const minusC0 = negateRational(coefficientOf(difference, v, 0));
    const steps = [first, `${polynomialText(fromTerms([{ exponents: [[v, 1]], coefficient: c1 }]))} = ${valueText(minusC0)}`];
    if (c1.n !== 1 || c1.d !== 1) steps.push(`${v} = ${valueText(minusC0)} / ${valueText(c1)}`);
    return { ok: true, text: `${v} = ${valueText(multiply(minusC0, inverse(c1)))}`, steps };
  }
  if (degree === 2) {
    const a = coefficientOf(difference, v, 2);
    const b = coefficientOf(difference, v, 1);
    const c = coefficientOf(difference, v, 0);
    const discriminant = add(multiply(b, b), negateRational(multiply(rational(4), multiply(a, c))));
    const steps = [
      first,
      `${polynomialText(difference)} = 0`,
      `a = ${valueText(a)}, b = ${valueText(b)}, c = ${valueText(c)}`,
      `d = b² − 4·a·c = ${fractionText(discriminant)}`,
    ];
    return { ok: true, text: quadraticText(v, a, b, discriminant), steps };
  }
  return { ok: true, text: `${polynomialText(difference)} = 0` };
}

function quadraticText(v: string, a: Rational, b: Rational, discriminant: Rational): string {
  if (discriminant.n < 0) return `Ingen løsning (diskriminanten er ${fractionText(discriminant)})`;
  const root = exactSquareRoot(discriminant);
  if (root) {
    const twoA = inverse(multiply(rational(2), a));
    const minusB = negateRational(b);
    const roots = [add(minusB, negateRational(root)), add(minusB, root)].map((r) => multiply(r, twoA));
    roots.sort(compare);
    if (isZero(discriminant)) return `${v} = ${valueText(roots[0])}`;
    return `${v} = ${valueText(roots[0])} eller ${v} = ${valueText(roots[1])}`;
  }
  const sqrt = Math.sqrt(valueOf(discriminant));
  const [low, high] = [(-valueOf(b) - sqrt) / (2 * valueOf(a)), (-valueOf(b) + sqrt) / (2 * valueOf(a))].sort((x, y) => x - y);
  return `${v} ≈ ${approximateText(low)} eller ${v} ≈ ${approximateText(high)}`;
}

/** Several variables: solve for x, else y, when it appears at most to the first power; else "… = 0". */
function solveForOne(difference: Polynomial): string {
  const terms = [...difference.values()];
  const v = ['x', 'y'].find(
    (name) =>
      terms.some((t) => t.exponents.some(([n]) => n === name)) &&
      terms.every((t) => t.exponents.every(([n, e]) => n !== name || e <= 1)),
  );
  if (!v) return `${polynomialText(difference)} = 0`;
  const withV: Term[] = [];
  const rest: Term[] = [];
  for (const t of terms) {
    if (t.exponents.some(([n]) => n === v)) withV.push({ exponents: t.exponents.filter(([n]) => n !== v), coefficient: t.coefficient });
    else rest.push(t);
  }
  const A = fromTerms(withV);
  const R = fromTerms(rest);
  const a = constantValue(A);
  if (a) return `${v} = ${polynomialText(scale(R, negateRational(inverse(a))))}`;
  return `${v} = (${polynomialText(negate(R))}) / (${polynomialText(A)})`;
}
