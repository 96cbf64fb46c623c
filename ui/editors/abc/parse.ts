// Reading one side of a calculation: the tokens, then a recursive descent
// over sum, product, implicit product, sign, power and atom.

import { AlgebraError, parseLiteral } from './rational';
import { constant, divide, multiply, negate, power, subtract, add, variable, type Polynomial } from './polynomial';
import { fromSuperscript } from './superscript';

type Token =
  | { kind: 'number'; text: string }
  | { kind: 'variable'; text: string }
  | { kind: 'operator'; text: '+' | '-' | '*' | '/' | '^' }
  | { kind: 'open' }
  | { kind: 'close' };

const SAME_AS: Record<string, string> = {
  '×': '*', '·': '*', '•': '*', '⋅': '*', '÷': '/',
  '\u2212': '-', '–': '-', '—': '-', '[': '(', '{': '(', ']': ')', '}': ')',
};

/** The tokens of one side; fails on a colon or any character the calculator does not know. */
export function tokenize(input: string): Token[] {
  const text = [...fromSuperscript(input)].map((c) => SAME_AS[c] ?? c).join('');
  const tokens: Token[] = [];
  const number = /\d+(?:[.,]\d+)?/y;
  for (let i = 0; i < text.length; ) {
    const c = text[i];
    if (/\s/.test(c)) {
      i++;
      continue;
    }
    number.lastIndex = i;
    const digits = number.exec(text);
    if (digits) {
      tokens.push({ kind: 'number', text: digits[0] });
      i = number.lastIndex;
      continue;
    }
    const char = String.fromCodePoint(text.codePointAt(i)!);
    if (/\p{L}/u.test(char)) tokens.push({ kind: 'variable', text: char });
    else if ('+-*/^'.includes(char)) tokens.push({ kind: 'operator', text: char as '+' });
    else if (char === '(') tokens.push({ kind: 'open' });
    else if (char === ')') tokens.push({ kind: 'close' });
    else if (char === ':') throw new AlgebraError('Brug / til at dividere.');
    else throw new AlgebraError(`TAVRUN kender ikke tegnet “${char}”.`);
    i += char.length;
  }
  return tokens;
}

/** One side of a calculation as a polynomial; every failure is an AlgebraError with its Danish sentence. */
export function parseExpression(input: string): Polynomial {
  const tokens = tokenize(input);
  if (tokens.length === 0) throw new AlgebraError('Skriv et regnestykke.');
  let at = 0;
  const peek = (): Token | undefined => tokens[at];
  const isOperator = (op: string) => {
    const t = peek();
    return t?.kind === 'operator' && t.text === op;
  };

  function sum(): Polynomial {
    let value = product();
    while (isOperator('+') || isOperator('-')) {
      const plus = isOperator('+');
      at++;
      const right = product();
      value = plus ? add(value, right) : subtract(value, right);
    }
    return value;
  }

  function product(): Polynomial {
    let value = juxtaposition();
    while (isOperator('*') || isOperator('/')) {
      const times = isOperator('*');
      at++;
      const right = juxtaposition();
      value = times ? multiply(value, right) : divide(value, right);
    }
    return value;
  }

  function juxtaposition(): Polynomial {
    let value = signedFactor();
    for (let t = peek(); t && (t.kind === 'number' || t.kind === 'variable' || t.kind === 'open'); t = peek()) {
      value = multiply(value, powerOf());
    }
    return value;
  }

  function signedFactor(): Polynomial {
    if (isOperator('-')) {
      at++;
      return negate(signedFactor());
    }
    if (isOperator('+')) {
      at++;
      return signedFactor();
    }
    return powerOf();
  }

  function powerOf(): Polynomial {
    const base = atom();
    if (!isOperator('^')) return base;
    at++;
    return power(base, signedFactor());
  }

  function atom(): Polynomial {
    const t = tokens[at++];
    if (!t) throw new AlgebraError('Regnestykket stopper midt i.');
    switch (t.kind) {
      case 'number':
        return constant(parseLiteral(t.text));
      case 'variable':
        return variable(t.text);
      case 'close':
        throw new AlgebraError('Der er en parentes for meget.');
      case 'operator':
        throw new AlgebraError(`Der mangler noget før “${t.text}”.`);
      case 'open': {
        const inner = sum();
        if (peek()?.kind !== 'close') {
          if (peek()) throw new AlgebraError('TAVRUN kan ikke læse hele regnestykket.');
          throw new AlgebraError('Der mangler en slutparentes.');
        }
        at++;
        return inner;
      }
    }
  }

  const value = sum();
  if (at < tokens.length) {
    throw new AlgebraError(
      tokens[at].kind === 'close' ? 'Der er en parentes for meget.' : 'TAVRUN kan ikke læse hele regnestykket.',
    );
  }
  return value;
}
