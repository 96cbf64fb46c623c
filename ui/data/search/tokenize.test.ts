// The tokenizer and stemmer. Groups: which words are dropped; the counted
// form; what the stemmer takes off and what it leaves.

import { describe, expect, it } from 'vitest';
import { countTokens, stem, tokenize } from './tokenize';

describe('tokenize', () => {
  it.each([
    ['stop words and one-letter words only', 'og i på a I', []],
    ['numbers under three digits go, years stay', '12 1 2026 007', ['2026', '007']],
    ['1.G splits into two short runs', '1.G', []],
    ['letters of any case and Danish letters', 'Æbler ØL år', ['æbler', 'øl', 'år']],
    ['punctuation separates words, repeats stay', 'kemi-kemi, (kemi)!', ['kemi', 'kemi', 'kemi']],
    ['digits inside a word belong to it', 'co2 h2o', ['co2', 'h2o']],
  ])('%s', (_, text, terms) => {
    expect(tokenize(text)).toEqual(terms);
  });
});

describe('countTokens', () => {
  it.each([
    ['inflections meet in one term, written in any case', 'Opgaven og opgaverne, OPGAVER! 2026 12 i', [['opgav', 3], ['2026', 1]], 4],
    ['only dropped words', 'og i på a 12', [], 0],
    ['two words with one stem, each met twice', 'historie historien historie historien', [['histori', 4]], 4],
    // A lone surrogate (text cut from a damaged file) is one unit, not a pair that swallows the next letter.
    ['a word right after a lone surrogate', '\uD800aa \uDBFFhistorie', [['aa', 1], ['histori', 1]], 2],
  ] as Array<[string, string, Array<[string, number]>, number]>)('%s', (_, text, counts, length) => {
    const counted = countTokens(text);
    expect([...counted.counts].sort()).toEqual(counts.sort());
    expect(counted.length).toBe(length);
  });

  it('finds the words tokenize finds, in every script, beside every other character', () => {
    // Every code point up to U+2FFFF (surrogates left out), each between two
    // letters of its own, so that each one either joins them or parts them.
    const pieces: string[] = [];
    for (let code = 0x20; code <= 0x2ffff; code++) {
      if (code >= 0xd800 && code <= 0xdfff) continue;
      pieces.push(`xq${String.fromCodePoint(code)}qx `);
    }
    const text = pieces.join('');
    const expected = new Map<string, number>();
    for (const term of tokenize(text)) expected.set(term, (expected.get(term) ?? 0) + 1);
    const counted = countTokens(text);
    expect(counted.length).toBe(tokenize(text).length);
    expect(counted.counts).toEqual(expected);
  });
});

describe('stem', () => {
  it.each([
    ['opgave', 'opgav'],
    ['opgaven', 'opgav'],
    ['opgaver', 'opgav'],
    ['opgaverne', 'opgav'],
    ['historie', 'histori'],
    ['historien', 'histori'],
    ['matematikken', 'matematikk'],
    ['matematik', 'matematik'],
    // under six characters nothing is taken off
    ['huset', 'huset'],
    // only one suffix, the first that fits
    ['elevernes', 'elev'],
    // a suffix that would leave fewer than four characters is passed over
    ['bilernes', 'bilern'],
    ['ideens', 'ideen'],
  ])('%s → %s', (word, stemmed) => {
    expect(stem(word)).toBe(stemmed);
  });
});
