// Document frequencies and the sorted term list after a field is replaced:
// words kept, dropped and added, read before and after the change, with a
// word held in two fields counted once, and a document removed; the same
// after the packed body lists are packed again.
import { describe, expect, it } from 'vitest';
import { InvertedIndex } from './invertedIndex';

const TITLE = 0;

/** A body of these index terms, as the index takes it in. */
function body(index: InvertedIndex, tokens: string[]) {
  const counts = new Map<string, number>();
  for (const token of tokens) counts.set(token, (counts.get(token) ?? 0) + 1);
  return index.idsOf({ counts, length: tokens.length });
}

function frequencies(index: InvertedIndex, terms: string[]) {
  return terms.map((term) => {
    const id = index.liveId(term);
    return id === undefined ? 0 : index.documentFrequency(id);
  });
}

describe('InvertedIndex after a field is replaced', () => {
  it('keeps the frequencies of kept words and follows the dropped and added ones', () => {
    const index = new InvertedIndex();
    const a = index.addDocument();
    const b = index.addDocument();
    index.setBody(a, body(index, ['musik', 'barok', 'wien']));
    index.setBody(b, body(index, ['musik', 'wien']));
    const bTitle = index.fieldTerms(['musik'], 'musik');
    index.setField(b, TITLE, undefined, bTitle);
    index.commit();
    expect(frequencies(index, ['musik', 'barok', 'wien', 'mozart'])).toEqual([2, 1, 2, 0]);

    index.setBody(a, body(index, ['musik', 'wien', 'mozart', 'mozart']));
    index.commit();
    expect(frequencies(index, ['musik', 'barok', 'wien', 'mozart'])).toEqual([2, 0, 2, 1]);
    expect(index.termsStartingWith('', 10)).toEqual(['mozart', 'musik', 'wien']);

    index.removeDocument(b, [bTitle, undefined, undefined]);
    index.commit();
    expect(frequencies(index, ['musik', 'wien', 'mozart'])).toEqual([1, 1, 1]);
    expect(index.size).toBe(1);
  });
});

describe('packed body lists', () => {
  it('give the same counts and frequencies after many bodies were replaced and the lists packed again', () => {
    const index = new InvertedIndex();
    const slots = Array.from({ length: 1500 }, () => index.addDocument());
    // Every slot's body replaced 30 times: enough waiting entries to be
    // packed, then enough stale packed ones to be packed again without them.
    for (let round = 0; round < 30; round++) {
      for (const slot of slots) {
        const words = [`ord${(slot + round) % 7}`, `ord${(slot * 3 + round) % 11}`, 'fælles', 'fælles'];
        if (round === 29 && slot === 0) words.push('sidst');
        index.setBody(slot, body(index, words));
      }
      index.commit();
    }
    // Round 29: slot s holds ord((s+29)%7) and ord((3s+29)%11), fælles twice;
    // ord0 in 330 of the 1500 slots.
    const fælles = index.liveId('fælles')!;
    const inBody = index.body.read(fælles);
    expect(inBody).toBe(1500);
    expect([...index.body.counts.subarray(0, inBody)].every((count) => count === 2)).toBe(true);
    expect(frequencies(index, ['fælles', 'sidst', 'ord0', 'intet'])).toEqual([1500, 1, 330, 0]);
    expect(index.fieldLength(slots[0], 3)).toBe(5);

    index.setBody(slots[0], undefined);
    index.commit();
    expect(frequencies(index, ['fælles', 'sidst'])).toEqual([1499, 0]);
    expect(index.termsStartingWith('s', 10)).toEqual([]);
  });
});
