// Searching everything at once (the palette, the note pickers) and finding
// notes related to a text being written (the assignment editor). Both bring
// the index up to date first, so a write shows in the very next search.

import { wholeLimit } from '../sqlLimit';
import { ensureIndex, type IndexedDoc, type SearchDoc, type SearchIndex } from './buildIndex';
import { scoreDocuments, termIdf, type Scores, type WeightedTerm } from './scoring';
import { readFileTexts, readNoteTexts } from './searchSource';
import { makeSnippet, type Snippet } from './snippet';
import { stem, tokenize, WORD_PATTERN } from './tokenize';

export type { SearchDoc, SearchDocType } from './buildIndex';

export interface SearchResult {
  doc: SearchDoc;
  score: number;
  /** The query terms that matched, as index terms. */
  matched: string[];
  snippet: Snippet;
}

export interface SearchOptions {
  /** At most this many results; 30 unless given. */
  limit?: number;
  /** False leaves archived items out; otherwise they count ×0.85. */
  includeArchived?: boolean;
}

export const DEFAULT_LIMIT = 30;
export const ARCHIVED_FACTOR = 0.85;

interface Ranked {
  entry: IndexedDoc;
  score: number;
  matched: string[];
}

/**
 * Orders slots by score, highest first; equal scores: the newer item first,
 * then by id, so the order never depends on where a document happens to sit
 * in the index.
 */
function rankOrder(index: SearchIndex, score: Float64Array): (a: number, b: number) => number {
  return (a, b) => {
    if (score[a] !== score[b]) return score[b] - score[a];
    const docA = index.bySlot[a]!.doc;
    const docB = index.bySlot[b]!.doc;
    if (docA.updatedAt !== docB.updatedAt) return docA.updatedAt < docB.updatedAt ? 1 : -1;
    const ak = `${docA.id}:${docA.type}`;
    const bk = `${docB.id}:${docB.type}`;
    return ak < bk ? -1 : ak > bk ? 1 : 0;
  };
}

/**
 * The first `limit` of the slots in rank order (all of them for null). Only
 * the few kept are ordered: a common word matches most of the documents,
 * and sorting them all cost more than the scoring.
 */
function topSlots(slots: Iterable<number>, order: (a: number, b: number) => number, limit: number | null): number[] {
  if (limit === null) return [...slots].sort(order);
  const kept: number[] = [];
  for (const slot of slots) {
    if (kept.length === limit && order(slot, kept[limit - 1]) >= 0) continue;
    let low = 0;
    let high = kept.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (order(kept[middle], slot) <= 0) low = middle + 1;
      else high = middle;
    }
    kept.splice(low, 0, slot);
    if (kept.length > limit) kept.pop();
  }
  return kept;
}

function ranked(index: SearchIndex, scores: Scores, slots: readonly number[]): Ranked[] {
  const matched = scores.matchedIn(slots);
  return slots.map((slot, at) => ({ entry: index.bySlot[slot]!, score: scores.score[slot], matched: matched[at] }));
}

/** Texts for snippets; notes and files are cut from their whole text, which only the database keeps. */
async function withSnippets(found: readonly Ranked[]): Promise<SearchResult[]> {
  const idsOf = (type: string) => found.filter(({ entry }) => entry.doc.type === type).map(({ entry }) => entry.doc.id);
  const texts = new Map<string, string>();
  const read = async (type: string, rows: Promise<Array<{ id: string; text: string }>>) => {
    try {
      for (const row of await rows) texts.set(`${type}:${row.id}`, row.text ?? '');
    } catch (error) {
      // The results still show, without their snippets.
      console.error('Search: texts for snippets could not be read', error);
    }
  };
  const noteIds = idsOf('note');
  const fileIds = idsOf('file');
  await Promise.all([
    noteIds.length > 0 ? read('note', readNoteTexts(noteIds)) : undefined,
    fileIds.length > 0 ? read('file', readFileTexts(fileIds)) : undefined,
  ]);
  return found.map(({ entry, score, matched }) => {
    const { doc } = entry;
    const text = texts.get(`${doc.type}:${doc.id}`) ?? doc.text;
    return { doc, score, matched, snippet: makeSnippet(text, matched) };
  });
}

/** Everything that matches the query, best first. No index words in the query: no results. */
export async function searchAll(queryText: string, options: SearchOptions = {}): Promise<SearchResult[]> {
  const index = await ensureIndex();
  const terms = [...new Set(tokenize(queryText))];
  if (terms.length === 0) return [];
  const skipArchived = options.includeArchived === false;
  const scores = scoreDocuments(
    index,
    terms.map((term) => ({ term, weight: 1 })),
    (slot) => !(skipArchived && index.bySlot[slot]!.doc.archived),
  );
  const { score, matchedCount } = scores;
  for (const slot of scores.slots) {
    const coverage = matchedCount[slot] / terms.length;
    score[slot] *= coverage * coverage;
    if (index.bySlot[slot]!.doc.archived) score[slot] *= ARCHIVED_FACTOR;
  }
  const best = topSlots(scores.slots, rankOrder(index, score), wholeLimit(options.limit) ?? DEFAULT_LIMIT);
  return withSnippets(ranked(index, scores, best));
}

export interface RelatedRequest {
  /** The paragraph being written. */
  focusText?: string;
  title?: string;
  description?: string;
  /** The whole text. */
  fullText?: string;
  /** Ids never to return. */
  excludeIds?: ReadonlySet<string>;
  /** Notes of this subject count ×1.2. */
  subjectId?: string | null;
  /** All results when not given. */
  limit?: number;
}

export interface RelatedAnswer {
  results: SearchResult[];
  /** The words that explain the results, heaviest first, spelled as in the request. */
  queryTerms: string[];
}

const REQUEST_FIELDS = [
  ['focusText', 3],
  ['title', 2],
  ['description', 1.4],
  ['fullText', 0.4],
] as const;
const REPEATS_COUNTED = 4;
const RELATED_TERMS_MAX = 14;
const RELATED_MIN_SCORE = 0.6;
const SAME_SUBJECT_FACTOR = 1.2;

function requestTerms(index: SearchIndex, request: RelatedRequest): WeightedTerm[] {
  const weights = new Map<string, number>();
  for (const [field, fieldWeight] of REQUEST_FIELDS) {
    const counts = new Map<string, number>();
    for (const term of tokenize(request[field] ?? '')) counts.set(term, (counts.get(term) ?? 0) + 1);
    for (const [term, count] of counts) {
      weights.set(term, (weights.get(term) ?? 0) + fieldWeight * Math.min(count, REPEATS_COUNTED));
    }
  }
  // A word the index does not hold and cannot expand explains nothing; one it
  // only expands weighs as much as its rarest expansion, not as a word no
  // document has (that would make it the heaviest of all).
  const terms: WeightedTerm[] = [];
  for (const [term, weight] of weights) {
    const idf = termIdf(index, term);
    if (idf !== undefined) terms.push({ term, weight: weight * idf });
  }
  terms.sort((a, b) => b.weight - a.weight);
  const kept = terms.slice(0, RELATED_TERMS_MAX);
  const heaviest = kept[0]?.weight ?? 1;
  return kept.map(({ term, weight }) => ({ term, weight: weight / heaviest }));
}

/** The first word of the request whose stem is the term, as written in lower case; else the term. */
function spelling(term: string, request: RelatedRequest): string {
  for (const [field] of REQUEST_FIELDS) {
    for (const [word] of (request[field] ?? '').toLowerCase().matchAll(WORD_PATTERN)) {
      if (stem(word) === term) return word;
    }
  }
  return term;
}

/** Notes that share the request's heaviest words, best first. */
export async function findRelated(request: RelatedRequest): Promise<RelatedAnswer> {
  const index = await ensureIndex();
  const terms = requestTerms(index, request);
  if (terms.length === 0) return { results: [], queryTerms: [] };
  const exclude = request.excludeIds ?? new Set<string>();
  const scores = scoreDocuments(index, terms, (slot) => {
    const { doc } = index.bySlot[slot]!;
    return doc.type === 'note' && !exclude.has(doc.id);
  });
  const { score } = scores;
  const kept = [...scores.slots].filter((slot) => score[slot] > RELATED_MIN_SCORE);
  for (const slot of kept) {
    if (request.subjectId && index.bySlot[slot]!.doc.subjectId === request.subjectId) score[slot] *= SAME_SUBJECT_FACTOR;
  }
  const limit = request.limit === undefined ? null : wholeLimit(request.limit);
  const limited = ranked(index, scores, topSlots(kept, rankOrder(index, score), limit));
  const matchedTerms = new Set(limited.flatMap((item) => item.matched));
  return {
    results: await withSnippets(limited),
    queryTerms: terms.filter(({ term }) => matchedTerms.has(term)).map(({ term }) => spelling(term, request)),
  };
}
