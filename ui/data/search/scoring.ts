// Field-weighted BM25 over the index's inverted lists. Only the documents on
// the lists of a query's terms (and their prefix expansions) are visited; the
// scores are those of scoring every document one by one.

import type { SearchIndex } from './buildIndex';
import { BODY, FIELD_COUNT } from './invertedIndex';

/** title, tags, location, body */
export const FIELD_WEIGHTS: readonly number[] = [3.2, 2.4, 1.3, 1];
export const BM25_K1 = 1.2;
export const BM25_B = 0.75;
export const EXPANSION_WEIGHT = 0.7;
export const EXPANSION_MAX = 40;
export const EXPANSION_MIN_LENGTH = 3;

export interface WeightedTerm {
  term: string;
  weight: number;
}

interface Expansion {
  id: number;
  weight: number;
  idf: number;
}

/**
 * A query term with the index terms it stands for: itself (weight 1) when the
 * index holds it, and from 3 characters on the terms that start with it
 * (weight 0.7), at most 40 in all. No expansion may count as rarer than the
 * word typed: its idf is capped at the term's own, or a rare longer word
 * ("matematikken") would outrank the exact one ("matematik").
 */
export function expand(index: SearchIndex, term: string): Expansion[] {
  const { postings } = index;
  const own = postings.liveId(term);
  const expansions: Expansion[] = [];
  const ownIdf = own === undefined ? Infinity : postings.idf(own);
  if (own !== undefined) expansions.push({ id: own, weight: 1, idf: ownIdf });
  if (term.length >= EXPANSION_MIN_LENGTH) {
    for (const longer of postings.termsStartingWith(term, EXPANSION_MAX - expansions.length, term)) {
      const id = postings.liveId(longer)!;
      // Without the term itself the cap would be the highest idf among these, which changes none of them.
      expansions.push({ id, weight: EXPANSION_WEIGHT, idf: Math.min(postings.idf(id), ownIdf) });
    }
  }
  return expansions;
}

/**
 * The idf a query term carries as a whole: its own, or, when the index does
 * not hold it, the highest of its expansions'; undefined when it has neither.
 */
export function termIdf(index: SearchIndex, term: string): number | undefined {
  // Expansions are capped at the term's own idf, so a term the index holds
  // needs no look at them: a long text asks this for thousands of words.
  const own = index.postings.liveId(term);
  if (own !== undefined) return index.postings.idf(own);
  const expansions = expand(index, term);
  if (expansions.length === 0) return undefined;
  return Math.max(...expansions.map((expansion) => expansion.idf));
}

/** The scores of one query: the documents that matched any term, by slot. */
export interface Scores {
  /** The slots with a score, in no particular order. */
  readonly slots: Int32Array;
  /** By slot: the score (0 for slots not in `slots`). */
  readonly score: Float64Array;
  /** By slot: how many query terms matched. */
  readonly matchedCount: Int32Array;
  /** The query terms that matched in these slots, in query order. */
  matchedIn(slots: readonly number[]): string[][];
}

/**
 * Scores every document that `allowed` lets through (by slot) against the
 * weighted terms; documents with no matching term get no score.
 */
export function scoreDocuments(
  index: SearchIndex,
  terms: readonly WeightedTerm[],
  allowed: (slot: number) => boolean,
): Scores {
  const { postings } = index;
  const capacity = postings.slotCapacity;
  const averages = Array.from({ length: FIELD_COUNT }, (_, field) => postings.averageLength(field));
  const fieldSum = new Float64Array(capacity);
  const best = new Float64Array(capacity);
  const total = new Float64Array(capacity);
  const matchedCount = new Int32Array(capacity);
  // What `allowed` said of a slot: 0 not asked yet, 1 yes, 2 no.
  const verdict = new Uint8Array(capacity);
  const scored: number[] = [];
  const matchedSlots: Int32Array[] = [];
  const sumSlots = new Int32Array(capacity);
  const bestSlots = new Int32Array(capacity);

  for (const { term, weight } of terms) {
    let bestCount = 0;
    for (const expansion of expand(index, term)) {
      let sumCount = 0;
      const add = (slot: number, field: number, tf: number) => {
        let said = verdict[slot];
        if (said === 0) verdict[slot] = said = allowed(slot) ? 1 : 2;
        if (said === 2) return;
        // Every part is positive, so a sum of 0 means "not seen yet".
        if (fieldSum[slot] === 0) sumSlots[sumCount++] = slot;
        const length = postings.fieldLength(slot, field);
        fieldSum[slot] += (FIELD_WEIGHTS[field] * tf * (BM25_K1 + 1)) / (tf + BM25_K1 * (1 - BM25_B + (BM25_B * length) / averages[field]));
      };
      // Fields in their order, so that each document's sum is added up as the definition does.
      for (let field = 0; field < BODY; field++) {
        const posting = postings.posting(expansion.id, field);
        if (!posting) continue;
        const { slots, counts } = posting;
        for (let i = 0; i < slots.length; i++) add(slots[i], field, counts[i]);
      }
      const inBody = postings.body.read(expansion.id);
      const { slots, counts } = postings.body;
      for (let i = 0; i < inBody; i++) add(slots[i], BODY, counts[i]);
      for (let i = 0; i < sumCount; i++) {
        const slot = sumSlots[i];
        const score = fieldSum[slot] * expansion.idf * expansion.weight;
        fieldSum[slot] = 0;
        if (best[slot] === 0) bestSlots[bestCount++] = slot;
        if (score > best[slot]) best[slot] = score;
      }
    }
    const matched: number[] = [];
    for (let i = 0; i < bestCount; i++) {
      const slot = bestSlots[i];
      const score = best[slot];
      best[slot] = 0;
      if (!(score > 0)) continue;
      if (matchedCount[slot] === 0) scored.push(slot);
      total[slot] += score * weight;
      matchedCount[slot] += 1;
      matched.push(slot);
    }
    matchedSlots.push(Int32Array.from(matched));
  }
  return {
    slots: Int32Array.from(scored),
    score: total,
    matchedCount,
    matchedIn(slots) {
      const place = new Int32Array(capacity).fill(-1);
      slots.forEach((slot, at) => (place[slot] = at));
      const lists = slots.map((): string[] => []);
      matchedSlots.forEach((list, term) => {
        for (const slot of list) if (place[slot] >= 0) lists[place[slot]].push(terms[term].term);
      });
      return lists;
    },
  };
}
