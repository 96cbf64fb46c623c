// The statistics line: word rules, spaces of every kind, page count and
// Danish number format.
import { describe, expect, it } from 'vitest';
import { textStats, textStatsLine } from './textStats';

describe('text statistics', () => {
  it.each([
    ['Hej, verden', { words: 2, chars: 11, charsWithoutSpaces: 10 }],
    ["Det er 3,5 km/t – ikke 4 o'clock", { words: 7, chars: 32, charsWithoutSpaces: 25 }],
    ['to\n\n\nlinjer', { words: 2, chars: 9, charsWithoutSpaces: 8 }],
    ['a\u00a0b', { words: 2, chars: 3, charsWithoutSpaces: 2 }],
    ['  ', { words: 0, chars: 0, charsWithoutSpaces: 0 }],
    ['Æbler—og… øl', { words: 3, chars: 12, charsWithoutSpaces: 11 }],
  ])('%j', (text, expected) => {
    expect(textStats(text)).toMatchObject(expected);
  });

  it.each([
    ['Hej, verden', '2 ord · 11 tegn inkl. mellemrum · 10 uden · 0,0 normalsider'],
    ['a'.repeat(2400), '1 ord · 2.400 tegn inkl. mellemrum · 2.400 uden · 1,0 normalsider'],
    ['a '.repeat(3840).trim(), '3.840 ord · 7.679 tegn inkl. mellemrum · 3.840 uden · 3,2 normalsider'],
  ])('the line for %#', (text, line) => {
    expect(textStatsLine(text)).toBe(line);
  });
});
