// The formula grammar, by precedence climbing over the tokens: comparisons
// bind loosest, then "&", "+ -", "* /" and "^" (right-associative); unary
// signs bind tighter than all of them (=-2^2 is 4) and "%" tighter still.

import { ERRORS, type ErrorValue, isError } from '../cellValue';
import { normalise } from './normalise';
import { type Token, tokenize } from './tokens';

export type FormulaNode =
  | { kind: 'num'; value: number }
  | { kind: 'str'; value: string }
  | { kind: 'bool'; value: boolean }
  | { kind: 'err'; value: ErrorValue }
  | { kind: 'ref'; r: number; c: number }
  | { kind: 'range'; r1: number; c1: number; r2: number; c2: number }
  | { kind: 'neg'; operand: FormulaNode }
  | { kind: 'pct'; operand: FormulaNode }
  | { kind: 'bin'; op: string; left: FormulaNode; right: FormulaNode }
  | { kind: 'call'; name: string; args: FormulaNode[] };

export const PRECEDENCE: Readonly<Record<string, number>> = {
  '=': 1, '<>': 1, '<': 1, '>': 1, '<=': 1, '>=': 1, '&': 2, '+': 3, '-': 3, '*': 4, '/': 4, '^': 5,
};

class Parser {
  private at = 0;
  constructor(private readonly tokens: Token[]) {}

  private peek(): Token | undefined {
    return this.tokens[this.at];
  }

  parseAll(): FormulaNode {
    const node = this.expression(1);
    if (this.at < this.tokens.length) throw ERRORS.value;
    return node;
  }

  private expression(min: number): FormulaNode {
    let left = this.unary();
    for (;;) {
      const next = this.peek();
      if (next?.type !== 'op' || next.op === '%') return left;
      const precedence = PRECEDENCE[next.op];
      if (precedence === undefined || precedence < min) return left;
      this.at += 1;
      const right = this.expression(next.op === '^' ? precedence : precedence + 1);
      left = { kind: 'bin', op: next.op, left, right };
    }
  }

  private unary(): FormulaNode {
    const next = this.peek();
    if (next?.type === 'op' && (next.op === '-' || next.op === '+')) {
      this.at += 1;
      const operand = this.unary();
      return next.op === '-' ? { kind: 'neg', operand } : operand;
    }
    let node = this.primary();
    for (let t = this.peek(); t?.type === 'op' && t.op === '%'; t = this.peek()) {
      this.at += 1;
      node = { kind: 'pct', operand: node };
    }
    return node;
  }

  private primary(): FormulaNode {
    const token = this.tokens[this.at++];
    if (!token) throw ERRORS.value;
    switch (token.type) {
      case 'num':
        return { kind: 'num', value: token.value };
      case 'str':
        return { kind: 'str', value: token.value };
      case 'ref':
      case 'err':
        return this.rangeFrom(token);
      case 'ident':
        return this.named(token.name);
      case '(': {
        const inner = this.expression(1);
        if (this.tokens[this.at++]?.type !== ')') throw ERRORS.value;
        return inner;
      }
      default:
        throw ERRORS.value;
    }
  }

  /** A reference, or a range when ":" follows; a deleted reference (#REF!) at either end makes the whole #REF!. */
  private rangeFrom(first: Token & { type: 'ref' | 'err' }): FormulaNode {
    if (this.peek()?.type !== ':') return first.type === 'ref' ? { kind: 'ref', r: first.r, c: first.c } : { kind: 'err', value: first.value };
    this.at += 1;
    const second = this.tokens[this.at++];
    if (second?.type !== 'ref' && second?.type !== 'err') throw ERRORS.ref;
    if (first.type === 'err' || second.type === 'err') return { kind: 'err', value: ERRORS.ref };
    return {
      kind: 'range',
      r1: Math.min(first.r, second.r),
      c1: Math.min(first.c, second.c),
      r2: Math.max(first.r, second.r),
      c2: Math.max(first.c, second.c),
    };
  }

  private named(name: string): FormulaNode {
    if (this.peek()?.type === '(') {
      this.at += 1;
      const args: FormulaNode[] = [];
      if (this.peek()?.type === ')') {
        this.at += 1;
        return { kind: 'call', name, args };
      }
      for (;;) {
        args.push(this.expression(1));
        const next = this.tokens[this.at++];
        if (next?.type === ')') return { kind: 'call', name, args };
        if (next?.type !== 'sep') throw ERRORS.value;
      }
    }
    if (name === 'SAND' || name === 'TRUE') return { kind: 'bool', value: true };
    if (name === 'FALSK' || name === 'FALSE') return { kind: 'bool', value: false };
    if (name === 'PI') return { kind: 'num', value: Math.PI };
    throw ERRORS.name;
  }
}

/**
 * The syntax tree of a formula (a leading "=" is dropped), or the error value
 * it fails with. Never throws: input nested too deep to parse is "#VÆRDI!".
 */
export function parseFormula(input: string): FormulaNode | ErrorValue {
  if (typeof input !== 'string') return ERRORS.value;
  try {
    const { text, semicolons } = normalise(input.startsWith('=') ? input.slice(1) : input);
    const tokens = tokenize(text, semicolons);
    if (isError(tokens)) return tokens;
    return new Parser(tokens).parseAll();
  } catch (failure) {
    return isError(failure) ? failure : ERRORS.value;
  }
}
