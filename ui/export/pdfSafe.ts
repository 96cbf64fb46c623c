// Text the PDF's standard fonts can print: they hold Latin-1 and a few
// typographic signs, nothing else, so math and quotes get plain stand-ins
// and anything left becomes "?".

const SUPERSCRIPT_DIGITS = '⁰¹²³⁴⁵⁶⁷⁸⁹';
const SUPERSCRIPT_RUN = /⁻?[⁰¹²³⁴⁵⁶⁷⁸⁹]+/g;

const REPLACEMENTS: Array<[RegExp, string]> = [
  [/−/g, '-'],
  [/⇒/g, '=>'],
  [/≈/g, '~'],
  [/√/g, 'sqrt '],
  [/π/g, 'pi'],
  [/≤/g, '<='],
  [/≥/g, '>='],
  [/≠/g, '!='],
  [/→/g, '->'],
  [/[‘’]/g, "'"],
  [/[“”]/g, '"'],
  [/\u00a0/g, ' '],
];

const UNPRINTABLE = /[^\n\u0020-\u007e\u00a1-\u00ff–—•…€]/gu;

export function pdfSafe(text: string): string {
  let out = text.replace(SUPERSCRIPT_RUN, (run) => {
    if (run === '¹' || run === '²' || run === '³') return run;
    return `^${run.replace('⁻', '-').replace(/[⁰¹²³⁴⁵⁶⁷⁸⁹]/g, (digit) => String(SUPERSCRIPT_DIGITS.indexOf(digit)))}`;
  });
  for (const [pattern, replacement] of REPLACEMENTS) out = out.replace(pattern, replacement);
  return out.replace(UNPRINTABLE, '?');
}
