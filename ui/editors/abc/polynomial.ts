// Polynomials with exact fraction coefficients: a map from monomial key
// ("x:2,y:1", '' for the constant) to a non-zero coefficient. Every result is
// capped in size, so a runaway power stops with a sentence instead of
// freezing the page.

import { toSuperscript } from './superscript';
import {
  AlgebraError,
  DIVIDE_BY_ZERO,
  ONE,
  TOO_LARGE,
  add as addRational,
  fractionText,
  inverse,
  isInteger,
  isZero,
  multiply as multiplyRational,
  negate as negateRational,
  type Rational,
} from './rational';

/** Variable name → exponent (> 0), names in alphabetical order. */
export type Exponents = ReadonlyArray<readonly [string, number]>;

export interface Term {
  readonly exponents: Exponents;
  readonly coefficient: Rational;
}

export type Polynomial = ReadonlyMap<string, Term>;

/** Beyond this many terms any intermediate result is "too large". */
export const MAX_TERMS = 1000;
export const MAX_EXPONENT = 12;

export function keyOf(exponents: Exponents): string {
  return exponents.map(([name, power]) => `${name}:${power}`).join(',');
}

export function degreeOf(exponents: Exponents): number {
  return exponents.reduce((sum, [, power]) => sum + power, 0);
}

export function constant(value: Rational): Polynomial {
  return isZero(value) ? new Map() : new Map([['', { exponents: [], coefficient: value }]]);
}

export function variable(name: string): Polynomial {
  const exponents: Exponents = [[name, 1]];
  return new Map([[keyOf(exponents), { exponents, coefficient: ONE }]]);
}

/** The constant value when the polynomial has no variables, else null. */
export function constantValue(p: Polynomial): Rational | null {
  if (p.size === 0) return { n: 0, d: 1 };
  if (p.size === 1 && p.has('')) return p.get('')!.coefficient;
  return null;
}

export function variablesOf(p: Polynomial): string[] {
  const names = new Set<string>();
  for (const term of p.values()) for (const [name] of term.exponents) names.add(name);
  return [...names].sort();
}

function addTerm(into: Map<string, Term>, term: Term): void {
  const key = keyOf(term.exponents);
  const present = into.get(key);
  const coefficient = present ? addRational(present.coefficient, term.coefficient) : term.coefficient;
  if (isZero(coefficient)) into.delete(key);
  else into.set(key, { exponents: term.exponents, coefficient });
  if (into.size > MAX_TERMS) throw new AlgebraError(TOO_LARGE);
}

export function fromTerms(terms: Iterable<Term>): Polynomial {
  const result = new Map<string, Term>();
  for (const term of terms) addTerm(result, term);
  return result;
}

export function add(p: Polynomial, q: Polynomial): Polynomial {
  const result = new Map(p);
  for (const term of q.values()) addTerm(result, term);
  return result;
}

export function scale(p: Polynomial, factor: Rational): Polynomial {
  return fromTerms([...p.values()].map((t) => ({ exponents: t.exponents, coefficient: multiplyRational(t.coefficient, factor) })));
}

export function negate(p: Polynomial): Polynomial {
  return scale(p, negateRational(ONE));
}

export function subtract(p: Polynomial, q: Polynomial): Polynomial {
  return add(p, negate(q));
}

function combine(a: Exponents, b: Exponents, sign: 1 | -1): Exponents | null {
  const powers = new Map(a);
  for (const [name, power] of b) powers.set(name, (powers.get(name) ?? 0) + sign * power);
  const out: [string, number][] = [];
  for (const [name, power] of powers) {
    if (power < 0) return null;
    if (power > 0) out.push([name, power]);
  }
  return out.sort(([x], [y]) => (x < y ? -1 : x > y ? 1 : 0));
}

export function multiply(p: Polynomial, q: Polynomial): Polynomial {
  const result = new Map<string, Term>();
  for (const a of p.values()) {
    for (const b of q.values()) {
      addTerm(result, {
        exponents: combine(a.exponents, b.exponents, 1)!,
        coefficient: multiplyRational(a.coefficient, b.coefficient),
      });
    }
  }
  return result;
}

export function divide(p: Polynomial, q: Polynomial): Polynomial {
  const c = constantValue(q);
  if (c) {
    if (isZero(c)) throw new AlgebraError(DIVIDE_BY_ZERO);
    return scale(p, inverse(c));
  }
  if (q.size !== 1) throw new AlgebraError('TAVRUN kan kun dele med et tal eller et enkelt led, fx 2a.');
  const [divisor] = q.values();
  const factor = inverse(divisor.coefficient);
  return fromTerms(
    [...p.values()].map((term) => {
      const exponents = combine(term.exponents, divisor.exponents, -1);
      if (!exponents) throw new AlgebraError('Brøken kan ikke forkortes, så bogstaverne forsvinder fra nævneren.');
      return { exponents, coefficient: multiplyRational(term.coefficient, factor) };
    }),
  );
}

export function power(p: Polynomial, q: Polynomial): Polynomial {
  const e = constantValue(q);
  if (!e || !isInteger(e)) throw new AlgebraError('Eksponenten skal være et helt tal.');
  // Negative exponents are capped like positive ones: with a base of 1 or −1
  // nothing would ever overflow, and the loop would run for as long as typed.
  if (Math.abs(e.n) > MAX_EXPONENT) throw new AlgebraError('Eksponenten er for stor.');
  let base = p;
  if (e.n < 0) {
    const c = constantValue(p);
    if (!c) throw new AlgebraError('Negative eksponenter virker kun på tal.');
    base = constant(inverse(c));
  }
  let result = constant(ONE);
  for (let i = 0; i < Math.abs(e.n); i++) result = multiply(result, base);
  return result;
}

/** Degree first, highest first; then exponent by exponent in alphabetical order, higher first. */
function compareTerms(a: Term, b: Term): number {
  const byDegree = degreeOf(b.exponents) - degreeOf(a.exponents);
  if (byDegree) return byDegree;
  const pa = new Map(a.exponents);
  const pb = new Map(b.exponents);
  const names = [...new Set([...pa.keys(), ...pb.keys()])].sort();
  for (const name of names) {
    const diff = (pb.get(name) ?? 0) - (pa.get(name) ?? 0);
    if (diff) return diff;
  }
  return 0;
}

export function sortedTerms(p: Polynomial): Term[] {
  return [...p.values()].sort(compareTerms);
}

function termBody(term: Term): string {
  const { n, d } = term.coefficient;
  if (term.exponents.length === 0) return fractionText({ n: Math.abs(n), d });
  const vars = term.exponents.map(([name, e]) => (e === 1 ? name : name + toSuperscript(String(e)))).join('');
  return `${Math.abs(n) === 1 ? '' : Math.abs(n)}${vars}${d === 1 ? '' : `/${d}`}`;
}

/** "0", or the terms in order with "−" and " − " / " + " between them. */
export function polynomialText(p: Polynomial): string {
  const terms = sortedTerms(p);
  if (terms.length === 0) return '0';
  return terms
    .map((term, i) => {
      const negative = term.coefficient.n < 0;
      const sign = i === 0 ? (negative ? '\u2212' : '') : negative ? ' \u2212 ' : ' + ';
      return sign + termBody(term);
    })
    .join('');
}
