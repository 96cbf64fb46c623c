// The search index's inverted lists: for every term and field, the documents
// that hold it with their counts, kept up to date one document at a time so
// that a rebuild after one save touches only that document's terms. Also the
// sorted list of all live terms (for prefix expansion), the field lengths and
// their averages, and document frequencies.

export const FIELD_NAMES = ['title', 'tags', 'location', 'body'] as const;
export type FieldName = (typeof FIELD_NAMES)[number];
export const FIELD_COUNT = FIELD_NAMES.length;

/** One field of one document: its terms (by id) with their counts, and what they were made from. */
export interface FieldTerms {
  readonly ids: Int32Array;
  readonly counts: Int32Array;
  readonly length: number;
  /** The text or version the terms came from; equal sources give equal terms. */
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
  readonly fields: (Posting | undefined)[];
  /** How many (document, field) pairs hold the term; 0 means gone from the index. */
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
  private readonly dfCache = new Map<number, number>();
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

  /** The terms of a text's tokens, counted, with ids assigned as needed. */
  fieldTerms(tokens: readonly string[], source: string): FieldTerms {
    const counts = new Map<number, number>();
    for (const token of tokens) {
      const id = this.idFor(token);
      counts.set(id, (counts.get(id) ?? 0) + 1);
    }
    return {
      ids: Int32Array.from(counts.keys()),
      counts: Int32Array.from(counts.values()),
      length: tokens.length,
      source,
    };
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

  /** Takes a document's fields out and frees its slot. */
  removeDocument(slot: number, fields: readonly (FieldTerms | undefined)[]): void {
    fields.forEach((terms, field) => this.setField(slot, field, terms, undefined));
    this.documents -= 1;
    this.freeSlots.push(slot);
  }

  /** Replaces one field of a document: `before` is what it held, `after` what it holds now. */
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

  /** Brings the sorted term list and the document frequencies in line after a round of changes. */
  commit(): void {
    for (const id of this.touched) this.dfCache.delete(id);
    const changed = [...this.touched].filter((id) => (this.terms[id].refs > 0) !== this.terms[id].listed);
    this.touched.clear();
    if (changed.length > RESORT_THRESHOLD) {
      for (const id of changed) this.terms[id].listed = this.terms[id].refs > 0;
      this.sorted = this.terms.filter((entry) => entry.listed).map((entry) => entry.text).sort();
      return;
    }
    for (const id of changed) {
      const entry = this.terms[id];
      const at = lowerBound(this.sorted, entry.text);
      if (entry.refs > 0) this.sorted.splice(at, 0, entry.text);
      else this.sorted.splice(at, 1);
      entry.listed = entry.refs > 0;
    }
  }

  /** The id of a term some document holds, or undefined. */
  liveId(term: string): number | undefined {
    const id = this.termIds.get(term);
    return id !== undefined && this.terms[id].refs > 0 ? id : undefined;
  }

  /** The live terms that start with `prefix`, in sorted order, at most `max`, `except` left out. */
  termsStartingWith(prefix: string, max: number, except?: string): string[] {
    const found: string[] = [];
    for (let i = lowerBound(this.sorted, prefix); i < this.sorted.length && found.length < max; i++) {
      const term = this.sorted[i];
      if (!term.startsWith(prefix)) break;
      if (term !== except) found.push(term);
    }
    return found;
  }

  /** The postings of a term in one field, if any document holds it there. */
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
    const cached = this.dfCache.get(id);
    if (cached !== undefined) return cached;
    const entry = this.terms[id];
    const postings = entry.fields.filter((posting): posting is Posting => !!posting && posting.slots.length > 0);
    let df = postings[0]?.slots.length ?? 0;
    if (postings.length > 1) {
      // A document can hold the term in several fields; count it once.
      if (this.dfMarks.length < this.slotCount) this.dfMarks = new Uint32Array(this.slotCount * 2);
      const mark = ++this.dfMark;
      df = 0;
      for (const posting of postings) {
        for (const slot of posting.slots) {
          if (this.dfMarks[slot] !== mark) {
            this.dfMarks[slot] = mark;
            df += 1;
          }
        }
      }
    }
    this.dfCache.set(id, df);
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
