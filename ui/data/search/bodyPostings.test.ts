// The packed body lists on their own. Groups: counts of every byte length
// read back after packing; a replaced body skipped before and after
// packing, and what a replacement says about the terms it touched.
import { describe, expect, it } from 'vitest';
import { BodyPostings } from './bodyPostings';

const ids = (...values: number[]) => Int32Array.from(values);

function entries(body: BodyPostings, term: number): Array<[number, number]> {
  const found = body.read(term);
  return Array.from({ length: found }, (_, i) => [body.slots[i], body.counts[i]]);
}

describe('BodyPostings', () => {
  it.each([1, 2, 127, 128, 129, 300, 16_384, 20_000_000])('reads back a count of %i', (count) => {
    const body = new BodyPostings();
    body.set(0, ids(7), ids(1));
    body.set(5, ids(7), ids(count));
    // Enough other bodies that the lists are packed on the way.
    for (let slot = 10; slot < 1_100; slot++) body.set(slot, Int32Array.from({ length: 1000 }, (_, i) => 100 + i), new Int32Array(1000).fill(1));
    expect(entries(body, 7)).toEqual([[0, 1], [5, count]]);
    // A packed body replaced: which terms lost it is not known.
    expect(body.set(5, ids(7), ids(3))).toBeNull();
    expect(entries(body, 7)).toEqual([[0, 1], [5, 3]]);
  });

  it('skips a replaced body and names the terms a replacement touched while they are known', () => {
    const body = new BodyPostings();
    expect([...body.set(3, ids(1, 2), ids(1, 1))!]).toEqual([1, 2]);
    // Replaced before packing: the old terms and the new ones are named.
    expect([...body.set(3, ids(2, 4), ids(5, 1))!].sort()).toEqual([1, 2, 2, 4]);
    expect(entries(body, 1)).toEqual([]);
    expect(entries(body, 2)).toEqual([[3, 5]]);
    expect(body.storedCount(1)).toBe(1);
    // Taken away: its terms are named, and nothing is left to read.
    expect([...body.set(3, undefined, undefined)!].sort()).toEqual([2, 4]);
    expect(entries(body, 2)).toEqual([]);
  });
});
