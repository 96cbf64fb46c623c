// What the standard fonts cannot print becomes plain stand-ins or "?".

import { describe, expect, it } from 'vitest';
import { pdfSafe } from './pdfSafe';

describe('pdfSafe', () => {
  it.each([
    ['Latin-1 superscripts stay', 'x² + y³ + z¹', 'x² + y³ + z¹'],
    ['other exponents as ^', 'x⁴ og x²³', 'x^4 og x^23'],
    ['negative exponent', '10⁻³', '10^-3'],
    ['math signs', 'a − b ⇒ c ≈ d ≤ e ≥ f ≠ g → h', 'a - b => c ~ d <= e >= f != g -> h'],
    ['root and pi', '√2 · π', 'sqrt 2 · pi'],
    ['curly quotes, no-break space', '‘a’ “b”\u00a0c', '\'a\' "b" c'],
    ['Danish letters and typography stay', 'Æble – ø — å • … €', 'Æble – ø — å • … €'],
    ['emoji and Greek become ?', 'hej 😀 α', 'hej ? ?'],
    ['line feeds stay, tabs do not', 'a\nb\tc', 'a\nb?c'],
  ])('%s', (_name, input, expected) => {
    expect(pdfSafe(input)).toBe(expected);
  });
});
