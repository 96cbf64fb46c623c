// Typed exponents as superscript and back: "x^2" reads "x²" in the calculator,
// the rich-text editor and the sheets, and the calculator reads "x²" as "x^2".

const DIGITS = '⁰¹²³⁴⁵⁶⁷⁸⁹';
const SUPER_MINUS = '⁻';

/** "-" as "⁻", each digit as its superscript form. */
export function toSuperscript(digits: string): string {
  return [...digits].map((c) => (c === '-' ? SUPER_MINUS : /\d/.test(c) ? DIGITS[Number(c)] : c)).join('');
}

const CARET = /(?<=[\p{L}\d)\]])\^(-?\d+)/gu;

/** Every "^" exponent after a letter, digit, ")" or "]" as superscript. */
export function replaceCarets(text: string): string {
  return text.replace(CARET, (_, exponent: string) => toSuperscript(exponent));
}

/** Where `replaceCarets` would change the text: each caret exponent's stretch and its superscript. */
export function caretExponents(text: string): Array<{ from: number; to: number; text: string }> {
  return [...text.matchAll(CARET)].map((m) => ({ from: m.index!, to: m.index! + m[0].length, text: toSuperscript(m[1]) }));
}

const SUPERSCRIPT_RUN = /⁻?[⁰¹²³⁴⁵⁶⁷⁸⁹]+/g;

/** Every superscript exponent written by `format` (by default "^" and the plain exponent). */
export function fromSuperscript(text: string, format: (exponent: string) => string = (e) => `^${e}`): string {
  return text.replace(SUPERSCRIPT_RUN, (run) =>
    format([...run].map((c) => (c === SUPER_MINUS ? '-' : String(DIGITS.indexOf(c)))).join('')),
  );
}

const SUPERSCRIPT_THEN_DIGIT = /[⁻⁰¹²³⁴⁵⁶⁷⁸⁹](\d)$/;

/**
 * The text as it should read while typing, with the caret where it belongs:
 * carets on either side of the caret become superscript, and a digit typed
 * right after a superscript joins it (so x^12 reads x¹² as it is typed).
 */
export function liveSuperscript(text: string, caret: number): { text: string; caret: number } {
  let before = replaceCarets(text.slice(0, caret));
  const after = replaceCarets(text.slice(caret));
  const digit = SUPERSCRIPT_THEN_DIGIT.exec(before);
  if (digit) before = before.slice(0, -1) + toSuperscript(digit[1]);
  return { text: before + after, caret: before.length };
}
