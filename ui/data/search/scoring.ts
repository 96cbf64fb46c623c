// Field-weighted BM25 over the index's inverted lists. Only the documents on
// the lists of a query's terms (and their prefix expansions) are visited; the
// scores are those of scoring every document one by one.

import type { SearchIndex } from './buildIndex';
import { FIELD_COUNT } from './invertedIndex';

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

export interface DocScore {
  slot: number;
  score: number;
  /** The query terms that matched, in query order. */
  matched: string[];
}

/**
 * Scores every document that `allowed` lets through (by slot) against the
 * weighted terms; documents with no matching term are not in the answer.
 */
export function scoreDocuments(
  index: SearchIndex,
  terms: readonly WeightedTerm[],
  allowed: (slot: number) => boolean,
): DocScore[] {
  const { postings } = index;
  const capacity = postings.slotCapacity;
  const averages = Array.from({ length: FIELD_COUNT }, (_, field) => postings.averageLength(field));
  const fieldSum = new Float64Array(capacity);
  const best = new Float64Array(capacity);
  const total = new Float64Array(capacity);
  const matched = new Map<number, string[]>();

  for (const { term, weight } of terms) {
    const bestSlots: number[] = [];
    for (const expansion of expand(index, term)) {
      const sumSlots: number[] = [];
      for (let field = 0; field < FIELD_COUNT; field++) {
        const posting = postings.posting(expansion.id, field);
        if (!posting) continue;
        const fieldWeight = FIELD_WEIGHTS[field];
        const average = averages[field];
        const { slots, counts } = posting;
        for (let i = 0; i < slots.length; i++) {
          const slot = slots[i];
          if (!allowed(slot)) continue;
          const tf = counts[i];
          const length = postings.fieldLength(slot, field);
          // Every part is positive, so a sum of 0 means "not seen yet".
          if (fieldSum[slot] === 0) sumSlots.push(slot);
          fieldSum[slot] += (fieldWeight * tf * (BM25_K1 + 1)) / (tf + BM25_K1 * (1 - BM25_B + (BM25_B * length) / average));
        }
      }
      for (const slot of sumSlots) {
        const score = fieldSum[slot] * expansion.idf * expansion.weight;
        fieldSum[slot] = 0;
        if (best[slot] === 0) bestSlots.push(slot);
        if (score > best[slot]) best[slot] = score;
      }
    }
    for (const slot of bestSlots) {
      const score = best[slot];
      best[slot] = 0;
      if (!(score > 0)) continue;
      total[slot] += score * weight;
      const list = matched.get(slot);
      if (list) list.push(term);
      else matched.set(slot, [term]);
    }
  }
  return [...matched].map(([slot, terms]) => ({ slot, score: total[slot], matched: terms }));
}
