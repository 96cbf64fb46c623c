// The tokens of a normalised formula. In comma mode a "," separates
// arguments only inside the brackets of a function that takes several; every
// other "," is a decimal comma, so =2,5*4 and =KVROD(2,25) read as Danes mean.

import { ERRORS, type ErrorValue } from '../cellValue';
import { columnIndex } from '../cells';

export type Token =
  | { type: 'num'; value: number }
  | { type: 'str'; value: string }
  | { type: 'ref'; r: number; c: number }
  | { type: 'err'; value: ErrorValue }
  | { type: 'ident'; name: string }
  | { type: 'op'; op: string }
  | { type: '(' }
  | { type: ')' }
  | { type: ':' }
  | { type: 'sep' };

/** Functions of one argument: a "," inside their brackets is always a decimal comma. */
export const ONE_ARGUMENT = new Set([
  'SQRT', 'KVROD', 'KVADRATROD', 'ABS', 'INT', 'HELTAL', 'LN', 'LOG10', 'EXP', 'SIN', 'COS', 'TAN',
  'RADIANS', 'RADIANER', 'DEGREES', 'GRADER',
]);

const REFERENCE = /\$?([A-Za-z]{1,3})\$?(\d+)/y;
const IDENTIFIER = /[A-Za-zÆØÅæøå_][A-Za-zÆØÅæøå0-9_.]*/y;
const NOT_AFTER_REFERENCE = /[\p{L}\d_.(]/u;
const LETTER = /\p{L}/u;
const EXPONENT = /[eE][+-]?\d+/y;
const isDigit = (ch: string | undefined) => ch !== undefined && ch >= '0' && ch <= '9';
const isAsciiLetter = (ch: string) => (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');

/** The tokens of `text`, or the error value the scan fails with. */
export function tokenize(text: string, semicolons: boolean): Token[] | ErrorValue {
  const tokens: Token[] = [];
  const calls: boolean[] = []; // per open bracket: does "," separate arguments in it?
  let i = 0;
  const commaSeparates = () => !semicolons && calls.length > 0 && calls[calls.length - 1];
  while (i < text.length) {
    const ch = text[i];
    if (ch === ' ' || ch === '\t' || ch === '\n' || ch === '\r' || ch === '\u00a0') {
      i += 1;
      continue;
    }
    if (ch === '"') {
      let value = '';
      let j = i + 1;
      for (;;) {
        if (j >= text.length) return ERRORS.value;
        if (text[j] === '"') {
          if (text[j + 1] === '"') {
            value += '"';
            j += 2;
            continue;
          }
          break;
        }
        value += text[j];
        j += 1;
      }
      tokens.push({ type: 'str', value });
      i = j + 1;
      continue;
    }
    if (isDigit(ch) || (ch === '.' && isDigit(text[i + 1]))) {
      let j = i;
      while (isDigit(text[j])) j += 1;
      const decimalComma = !commaSeparates();
      if ((text[j] === '.' || (text[j] === ',' && decimalComma)) && isDigit(text[j + 1])) {
        j += 1;
        while (isDigit(text[j])) j += 1;
      }
      if (text[j] === 'e' || text[j] === 'E') {
        EXPONENT.lastIndex = j;
        const e = EXPONENT.exec(text);
        if (e) j += e[0].length;
      }
      if (j < text.length && LETTER.test(text[j])) return ERRORS.value;
      const value = Number(text.slice(i, j).replace(',', '.'));
      tokens.push({ type: 'num', value });
      i = j;
      continue;
    }
    if (ch === '#' && text.slice(i, i + 5).toUpperCase() === '#REF!') {
      tokens.push({ type: 'err', value: ERRORS.ref });
      i += 5;
      continue;
    }
    if (ch === '$' || isAsciiLetter(ch)) {
      REFERENCE.lastIndex = i;
      const m = REFERENCE.exec(text);
      if (m && !NOT_AFTER_REFERENCE.test(text[i + m[0].length] ?? '')) {
        tokens.push({ type: 'ref', r: Number(m[2]) - 1, c: columnIndex(m[1]) });
        i += m[0].length;
        continue;
      }
    }
    IDENTIFIER.lastIndex = i;
    const word = IDENTIFIER.exec(text);
    if (word) {
      tokens.push({ type: 'ident', name: word[0].toUpperCase() });
      i += word[0].length;
      continue;
    }
    const two = text.slice(i, i + 2);
    if (two === '<=' || two === '>=' || two === '<>') {
      tokens.push({ type: 'op', op: two });
      i += 2;
      continue;
    }
    if ('+-*/^&=<>%'.includes(ch)) {
      tokens.push({ type: 'op', op: ch });
      i += 1;
      continue;
    }
    if (ch === '(') {
      const before = tokens[tokens.length - 1];
      if (before && (before.type === 'num' || before.type === ')')) tokens.push({ type: 'op', op: '*' });
      calls.push(before?.type === 'ident' && !ONE_ARGUMENT.has(before.name));
      tokens.push({ type: '(' });
      i += 1;
      continue;
    }
    if (ch === ')') {
      calls.pop();
      tokens.push({ type: ')' });
      i += 1;
      continue;
    }
    if (ch === ':') {
      tokens.push({ type: ':' });
      i += 1;
      continue;
    }
    if ((semicolons && ch === ';') || (ch === ',' && commaSeparates())) {
      tokens.push({ type: 'sep' });
      i += 1;
      continue;
    }
    return ERRORS.value;
  }
  return tokens;
}
