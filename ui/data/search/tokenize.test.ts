// The tokenizer and stemmer. Groups: which words are dropped; what the
// stemmer takes off and what it leaves.

import { describe, expect, it } from 'vitest';
import { stem, tokenize } from './tokenize';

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
