// The search index's inverted lists: for every term and field, the documents
// that hold it with their counts, kept up to date one document at a time so
// that a rebuild after one save touches only that document's terms. Also the
// sorted list of all terms (for prefix expansion), the field lengths and
// their averages, and document frequencies. The short fields keep plain
// lists both ways; the body, nearly all of the postings, is packed
// (bodyPostings.ts) and keeps no per-document list of its terms.

import { BodyPostings } from './bodyPostings';
import type { TermCounts } from './tokenize';

export const FIELD_NAMES = ['title', 'tags', 'location', 'body'] as const;
export type FieldName = (typeof FIELD_NAMES)[number];
export const FIELD_COUNT = FIELD_NAMES.length;
/** The body's place among the fields. */
export const BODY = 3;

/** A text's terms by id with their counts, and the number of tokens. */
export interface CountedTerms {
  readonly ids: Int32Array;
  readonly counts: Int32Array;
  readonly length: number;
}

/**
 * One short field of one document: its terms (by id) with their counts, and
 * what they were made from. Plain arrays: a typed array costs more than the
 * few numbers a title holds.
 */
export interface FieldTerms {
  readonly ids: readonly number[];
  readonly counts: readonly number[];
  readonly length: number;
  /** The text or version the terms came from; equal sources give equal terms. */
  readonly source: string;
}

/** A document's body as the index remembers it: its length and what it was made from, not its terms. */
export interface BodyTerms {
  readonly length: number;
  readonly source: string;
}

/** The documents of one term in one field, in no particular order. */
export class Posting {
  readonly slots: number[] = [];
  readonly counts: number[] = [];

  add(slot: number, count: number): void {
    this.slots.push(slot);
    this.counts.push(count);
  }

  remove(slot: number): void {
    const at = this.slots.indexOf(slot);
    if (at < 0) return;
    const last = this.slots.length - 1;
    this.slots[at] = this.slots[last];
    this.counts[at] = this.counts[last];
    this.slots.pop();
    this.counts.pop();
  }
}

interface TermEntry {
  readonly text: string;
  /** The short fields' lists (the body's are in BodyPostings). */
  readonly fields: (Posting | undefined)[];
  /** How many (document, short field) pairs hold the term. */
  refs: number;
  /** Whether the term is in the sorted list. */
  listed: boolean;
}

// Above this many additions and removals the sorted list is sorted afresh
// rather than patched one splice at a time.
const RESORT_THRESHOLD = 2000;

/** The first position in a sorted list whose term is not before `term` (UTF-16 order). */
function lowerBound(sorted: readonly string[], term: string): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (sorted[middle] < term) low = middle + 1;
    else high = middle;
  }
  return low;
}

export class InvertedIndex {
  private readonly termIds = new Map<string, number>();
  private readonly terms: TermEntry[] = [];
  private readonly touched = new Set<number>();
  private readonly freeSlots: number[] = [];
  private slotCount = 0;
  private fieldLengths = new Float64Array(64 * FIELD_COUNT);
  private readonly lengthSums = new Float64Array(FIELD_COUNT);
  readonly body = new BodyPostings();
  // Document frequencies by term, valid while their generation is the current one.
  private dfValues = new Int32Array(1024);
  private dfGenerations = new Int32Array(1024);
  private dfGeneration = 1;
  private dfMarks = new Uint32Array(64);
  private dfMark = 0;
  private documents = 0;
  /** Every term some document holds, in UTF-16 code unit order. */
  sorted: string[] = [];

  /** The number of documents. */
  get size(): number {
    return this.documents;
  }

  /** One more than the highest slot in use; arrays indexed by slot need this many entries. */
  get slotCapacity(): number {
    return this.slotCount;
  }

  /** Counted terms (countTokens) by id, with ids assigned as needed. */
  idsOf({ counts, length }: TermCounts): CountedTerms {
    const ids = new Int32Array(counts.size);
    const values = new Int32Array(counts.size);
    let at = 0;
    for (const [term, count] of counts) {
      ids[at] = this.idFor(term);
      values[at++] = count;
    }
    return { ids, counts: values, length };
  }

  /** A short field's terms, remembering what they were made from. */
  fieldTerms(tokens: readonly string[], source: string): FieldTerms {
    const counts = this.counted(tokens);
    return { ids: [...counts.keys()], counts: [...counts.values()], length: tokens.length, source };
  }

  private counted(tokens: readonly string[]): Map<number, number> {
    const counts = new Map<number, number>();
    for (const token of tokens) {
      const id = this.idFor(token);
      counts.set(id, (counts.get(id) ?? 0) + 1);
    }
    return counts;
  }

  /** A slot for a new document, all of its fields empty. */
  addDocument(): number {
    this.documents += 1;
    const slot = this.freeSlots.pop() ?? this.slotCount++;
    if ((slot + 1) * FIELD_COUNT > this.fieldLengths.length) {
      const grown = new Float64Array(this.fieldLengths.length * 2);
      grown.set(this.fieldLengths);
      this.fieldLengths = grown;
    }
    return slot;
  }

  /** Takes a document's short fields and its body out and frees its slot. */
  removeDocument(slot: number, fields: readonly (FieldTerms | undefined)[]): void {
    for (let field = 0; field < BODY; field++) this.setField(slot, field, fields[field], undefined);
    this.setBody(slot, undefined);
    this.documents -= 1;
    this.freeSlots.push(slot);
  }

  /** Replaces a document's body terms (none: takes them away). */
  setBody(slot: number, after: CountedTerms | undefined): void {
    const changed = this.body.set(slot, after?.ids, after?.counts);
    if (changed === null) this.dfGeneration += 1;
    else for (const id of changed) this.dfGenerations[id] = 0;
    if (after) for (const id of after.ids) this.touched.add(id);
    const at = slot * FIELD_COUNT + BODY;
    this.lengthSums[BODY] += (after?.length ?? 0) - this.fieldLengths[at];
    this.fieldLengths[at] = after?.length ?? 0;
  }

  /** Replaces one short field of a document: `before` is what it held, `after` what it holds now. */
  setField(slot: number, field: number, before: FieldTerms | undefined, after: FieldTerms | undefined): void {
    if (before === after) return;
    // A term in the field both before and after keeps its document frequency
    // and its place in the sorted list: only the others are touched, so a
    // one-word edit of a long text keeps the frequencies of all its other words.
    const kept = before && after ? new Set(after.ids) : undefined;
    if (before) {
      for (let i = 0; i < before.ids.length; i++) {
        const entry = this.terms[before.ids[i]];
        entry.fields[field]!.remove(slot);
        entry.refs -= 1;
        if (!kept?.has(before.ids[i])) this.touched.add(before.ids[i]);
      }
      this.lengthSums[field] -= before.length;
    }
    if (after) {
      const had = kept && new Set(before!.ids);
      for (let i = 0; i < after.ids.length; i++) {
        const entry = this.terms[after.ids[i]];
        (entry.fields[field] ??= new Posting()).add(slot, after.counts[i]);
        entry.refs += 1;
        if (!had?.has(after.ids[i])) this.touched.add(after.ids[i]);
      }
      this.lengthSums[field] += after.length;
    }
    this.fieldLengths[slot * FIELD_COUNT + field] = after?.length ?? 0;
  }

  /** Whether the term is stored in any field (a body entry may be stale: see isLive). */
  private isStored(id: number): boolean {
    return this.terms[id].refs > 0 || this.body.storedCount(id) > 0;
  }

  /**
   * Brings the sorted term list and the document frequencies in line after a
   * round of changes. The list holds every stored term; one whose body
   * entries are all stale stays in it until the body lists are packed again,
   * and the look-ups below pass over it.
   */
  commit(): void {
    if (this.body.tidy()) {
      this.dfGeneration += 1;
      for (let id = 0; id < this.terms.length; id++) if (this.terms[id].listed !== this.isStored(id)) this.touched.add(id);
    }
    for (const id of this.touched) if (id < this.dfGenerations.length) this.dfGenerations[id] = 0;
    const changed = [...this.touched].filter((id) => this.isStored(id) !== this.terms[id].listed);
    this.touched.clear();
    if (changed.length > RESORT_THRESHOLD) {
      for (const id of changed) this.terms[id].listed = this.isStored(id);
      this.sorted = this.terms.filter((entry) => entry.listed).map((entry) => entry.text).sort();
      return;
    }
    for (const id of changed) {
      const entry = this.terms[id];
      const at = lowerBound(this.sorted, entry.text);
      entry.listed = this.isStored(id);
      if (entry.listed) this.sorted.splice(at, 0, entry.text);
      else this.sorted.splice(at, 1);
    }
  }

  private isLive(id: number): boolean {
    return this.isStored(id) && this.documentFrequency(id) > 0;
  }

  /** The id of a term some document holds, or undefined. */
  liveId(term: string): number | undefined {
    const id = this.termIds.get(term);
    return id !== undefined && this.isLive(id) ? id : undefined;
  }

  /** The live terms that start with `prefix`, in sorted order, at most `max`, `except` left out. */
  termsStartingWith(prefix: string, max: number, except?: string): string[] {
    const found: string[] = [];
    for (let i = lowerBound(this.sorted, prefix); i < this.sorted.length && found.length < max; i++) {
      const term = this.sorted[i];
      if (!term.startsWith(prefix)) break;
      if (term !== except && this.isLive(this.termIds.get(term)!)) found.push(term);
    }
    return found;
  }

  /** The postings of a term in one short field, if any document holds it there. */
  posting(id: number, field: number): Posting | undefined {
    const posting = this.terms[id].fields[field];
    return posting && posting.slots.length > 0 ? posting : undefined;
  }

  /** The length of a document's field. */
  fieldLength(slot: number, field: number): number {
    return this.fieldLengths[slot * FIELD_COUNT + field];
  }

  /** A field's average length over all documents; 1 when that would be 0. */
  averageLength(field: number): number {
    const average = this.lengthSums[field] / Math.max(this.documents, 1);
    return average === 0 ? 1 : average;
  }

  /** The number of documents in which any field holds the term. */
  documentFrequency(id: number): number {
    if (id < this.dfGenerations.length && this.dfGenerations[id] === this.dfGeneration) return this.dfValues[id];
    const postings = this.terms[id].fields.filter((posting): posting is Posting => !!posting && posting.slots.length > 0);
    const inBody = this.body.read(id);
    let df = inBody;
    if (postings.length > 1 || (postings.length === 1 && inBody > 0)) {
      // A document can hold the term in several fields; count it once.
      if (this.dfMarks.length < this.slotCount) this.dfMarks = new Uint32Array(this.slotCount * 2);
      const mark = ++this.dfMark;
      const marks = this.dfMarks;
      df = 0;
      const bodySlots = this.body.slots;
      for (let i = 0; i < inBody; i++) {
        marks[bodySlots[i]] = mark;
        df += 1;
      }
      for (const posting of postings) {
        for (const slot of posting.slots) {
          if (marks[slot] !== mark) {
            marks[slot] = mark;
            df += 1;
          }
        }
      }
    } else if (postings.length === 1) df = postings[0].slots.length;
    if (id >= this.dfGenerations.length) {
      const size = Math.max(id + 1, this.dfGenerations.length * 2);
      const values = new Int32Array(size);
      values.set(this.dfValues);
      const generations = new Int32Array(size);
      generations.set(this.dfGenerations);
      this.dfValues = values;
      this.dfGenerations = generations;
    }
    this.dfValues[id] = df;
    this.dfGenerations[id] = this.dfGeneration;
    return df;
  }

  /** ln(1 + (N − df + 0.5) / (df + 0.5)), the rarer the term the higher. */
  idf(id: number): number {
    const df = this.documentFrequency(id);
    return Math.log(1 + (this.documents - df + 0.5) / (df + 0.5));
  }

  private idFor(term: string): number {
    let id = this.termIds.get(term);
    if (id === undefined) {
      id = this.terms.length;
      this.terms.push({ text: term, fields: [], refs: 0, listed: false });
      this.termIds.set(term, id);
    }
    return id;
  }
}
