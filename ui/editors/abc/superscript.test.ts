// Superscript exponents: carets to superscript, back again, and the live form
// used while typing with its caret.

import { describe, expect, it } from 'vitest';
import { fromSuperscript, liveSuperscript, replaceCarets, toSuperscript } from './superscript';

describe('carets and superscripts', () => {
  it.each([
    ['x^2', 'x²'],
    ['(a+b)^-1', '(a+b)⁻¹'],
    ['[a]^10 + 3^2', '[a]¹⁰ + 3²'],
    ['ø^3', 'ø³'],
    ['^2 and +^2', '^2 and +^2'],
    ['x^ 2 and x^-', 'x^ 2 and x^-'],
  ])('replaceCarets(%j) is %j', (text, expected) => {
    expect(replaceCarets(text)).toBe(expected);
  });

  it('writes digits and minus as superscript', () => {
    expect(toSuperscript('-1234567890')).toBe('⁻¹²³⁴⁵⁶⁷⁸⁹⁰');
  });

  it.each([
    ['x²', undefined, 'x^2'],
    ['(a+b)⁻¹²', undefined, '(a+b)^-12'],
    ['x² + y³', (e: string) => `**${e}`, 'x**2 + y**3'],
    ['x⁻ only', undefined, 'x⁻ only'],
  ])('fromSuperscript(%j) is %j', (text, format, expected) => {
    expect(fromSuperscript(text, format)).toBe(expected);
  });
});

describe('while typing', () => {
  it('shows x¹² as x^12 is typed key by key', () => {
    let state = { text: '', caret: 0 };
    for (const key of 'x^12') {
      const typed = state.text.slice(0, state.caret) + key + state.text.slice(state.caret);
      state = liveSuperscript(typed, state.caret + 1);
    }
    expect(state).toEqual({ text: 'x¹²', caret: 3 });
  });

  it.each([
    ['a^2|+b', { text: 'a²+b', caret: 2 }],
    ['a|+b^3', { text: 'a+b³', caret: 1 }],
    ['x^-|', { text: 'x^-', caret: 3 }],
    ['x⁻1|', { text: 'x⁻¹', caret: 3 }],
    ['x² 3|', { text: 'x² 3', caret: 4 }],
  ])('%j', (marked, expected) => {
    const caret = marked.indexOf('|');
    expect(liveSuperscript(marked.replace('|', ''), caret)).toEqual(expected);
  });
});
