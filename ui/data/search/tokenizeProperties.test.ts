// Properties of the search tokenizer over any text (any code units, lone
// surrogates included): the fast scan that builds the index counts exactly
// the terms the pattern finds, never throws and gives no more terms than the
// text has letters. Fixed seed, so a failure is the same on every run.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { countTokens, tokenize } from './tokenize';

const RUNS = { seed: 20270103, numRuns: 300 };

const text = fc.oneof(
  fc.string({ unit: 'binary', maxLength: 200 }),
  fc.string({ unit: fc.constantFrom('a', 'æ', 'Ø', 'å', '1', '2', ' ', '-', '²', '×', 'ß', 'İ', '\u{1F600}', '\uD800', 'ﬁ', 'og', 'ing', 'erne'), maxLength: 80 }),
);

describe('the tokenizer over any text', () => {
  it('counts exactly the terms the word pattern finds', () => {
    fc.assert(
      fc.property(text, (input) => {
        const terms = tokenize(input);
        const expected = new Map<string, number>();
        for (const term of terms) expected.set(term, (expected.get(term) ?? 0) + 1);
        const counted = countTokens(input);
        expect(counted.length).toBe(terms.length);
        expect(new Map([...counted.counts].sort())).toEqual(new Map([...expected].sort()));
        expect(terms.length).toBeLessThanOrEqual(input.length);
      }),
      RUNS,
    );
  });
});
