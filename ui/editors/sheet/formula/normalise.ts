// Formula text as students type or paste it, made plain before the tokens are
// read: superscript exponents back to "^", the mathematical signs to their
// operators, "√" to SQRT, "π" to PI and "3x4" to "3*4". Strings stay as typed.
// Then the separator mode: a ";" anywhere outside strings makes "," a
// decimal comma everywhere.

import { fromSuperscript } from '../../abc/superscript';

/** The text split into code and string-literal pieces (an unterminated string runs to the end). */
export function splitStrings(text: string): Array<{ code: boolean; text: string }> {
  const pieces: Array<{ code: boolean; text: string }> = [];
  let i = 0;
  while (i < text.length) {
    const quote = text.indexOf('"', i);
    if (quote < 0) {
      pieces.push({ code: true, text: text.slice(i) });
      break;
    }
    if (quote > i) pieces.push({ code: true, text: text.slice(i, quote) });
    let end = quote + 1;
    while (end < text.length) {
      if (text[end] === '"') {
        if (text[end + 1] === '"') end += 2;
        else break;
      } else end += 1;
    }
    pieces.push({ code: false, text: text.slice(quote, end + 1) });
    i = end + 1;
  }
  return pieces;
}

const SIGNS: Record<string, string> = { '×': '*', '·': '*', '•': '*', '⋅': '*', '÷': '/', '−': '-', '–': '-', '—': '-' };
const WORD = /[\p{L}\d_.$]/u;

/** Where the operand starting at `i` ends (a number, a name, a call or a bracket), or -1 when there is none to wrap. */
function operandEnd(code: string, i: number): number {
  if (i >= code.length) return -1;
  if (code[i] === '(') return closingParen(code, i);
  if (/[\d.,]/.test(code[i])) {
    const number = /\d*(?:[.,]\d+)?/y;
    number.lastIndex = i;
    const m = number.exec(code);
    return m && m[0] ? i + m[0].length : -1;
  }
  if (!WORD.test(code[i])) return -1;
  let end = i;
  while (end < code.length && WORD.test(code[end])) end += 1;
  let next = end;
  while (code[next] === ' ') next += 1;
  return code[next] === '(' ? closingParen(code, next) : end;
}

function closingParen(code: string, open: number): number {
  let depth = 0;
  for (let i = open; i < code.length; i++) {
    if (code[i] === '(') depth += 1;
    else if (code[i] === ')' && --depth === 0) return i + 1;
  }
  return -1;
}

/** "√" takes the square root of what follows it: a number, a reference, a name, a call or a bracket. */
function squareRoots(code: string): string {
  if (!code.includes('√')) return code;
  const closers = new Map<number, number>();
  const opens = new Set<number>();
  for (let i = 0; i < code.length; i++) {
    if (code[i] !== '√') continue;
    // A run of signs (√√16) shares one operand: each wraps all that follows it.
    const run: number[] = [];
    let next = i;
    while (code[next] === '√' || code[next] === ' ') {
      if (code[next] === '√') run.push(next);
      next += 1;
    }
    const end = operandEnd(code, next);
    if (end >= 0) {
      const wrapped = code[next] === '(' ? run.slice(0, -1) : run; // the last one before a bracket is SQRT( … ) as written
      for (const at of wrapped) opens.add(at);
      if (wrapped.length > 0) closers.set(end, (closers.get(end) ?? 0) + wrapped.length);
    }
    i = next - 1;
  }
  let out = '';
  for (let i = 0; i <= code.length; i++) {
    out += ')'.repeat(closers.get(i) ?? 0);
    if (i === code.length) break;
    out += code[i] === '√' ? (opens.has(i) ? 'SQRT(' : 'SQRT') : code[i];
  }
  return out;
}

/** "π" is PI, multiplied onto a number, a bracket or another π right before it. */
function pi(code: string): string {
  let out = '';
  for (const ch of code) {
    if (ch === 'π') {
      const before = out.trimEnd();
      out += /[\d)]$|PI$/.test(before) ? '*PI ' : ' PI ';
    } else out += ch;
  }
  return out;
}

/** Anything the normalisation could change; most formulas hold none of it. */
const SPECIAL = /[⁰¹²³⁴⁵⁶⁷⁸⁹⁻×·•⋅÷−–—√πxX]/;

function normaliseCode(code: string): string {
  if (!SPECIAL.test(code)) return code;
  let text = fromSuperscript(code, (exponent) => (exponent.startsWith('-') ? `^(${exponent})` : `^${exponent}`));
  text = text.replace(/[×·•⋅÷−–—]/g, (ch) => SIGNS[ch]);
  text = pi(squareRoots(text));
  return text.replace(/([\d)])( *)[xX](?= *[\d(])/g, '$1$2*');
}

/** The formula text ready for the tokens, and whether ";" separates its arguments. */
export function normalise(text: string): { text: string; semicolons: boolean } {
  const pieces = splitStrings(text);
  let semicolons = false;
  let out = '';
  for (const piece of pieces) {
    if (!piece.code) {
      out += piece.text;
      continue;
    }
    const code = normaliseCode(piece.text);
    if (code.includes(';')) semicolons = true;
    out += code;
  }
  return { text: out, semicolons };
}
