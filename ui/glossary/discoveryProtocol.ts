// What the glossary page and its discovery worker say to each other. The
// page reads and sends only the notes changed since the last run (the worker
// keeps the rest), so a visit after one change reads and copies one note's
// text, not every note's. The notes go over in batches as they are read, and
// the worker reads each batch for terms while the page reads the next; the
// run itself then names the notes in order.

import { createGlossaryDiscovery, type DiscoveredTerm, type DiscoveryNote } from './discovery';

/** Notes new or changed since the last run, sent ahead of it; not answered. */
export interface DiscoveryNotes {
  notes: DiscoveryNote[];
}

export interface DiscoveryRequest {
  run: number;
  /** Every note's id, in the page's order; each one sent before, in this run or an earlier one. */
  order: string[];
  known: string[];
  hidden: string[];
}

export interface DiscoveryAnswer {
  run: number;
  terms?: DiscoveredTerm[];
  error?: string;
}

// A run names a note it never got when a worker failed and this thread took
// over: answered as a failure, so that the page sends everything again.
const NOTES_MISSING = 'Fagordene kunne ikke findes, fordi nogle noter ikke nåede frem.';

export interface DiscoveryResponder {
  /** Keeps these notes and reads them for terms. */
  take(message: DiscoveryNotes): void;
  answer(request: DiscoveryRequest): DiscoveryAnswer;
}

/** The worker's side: its notes and its kept discovery, answering one request at a time. */
export function discoveryResponder(): DiscoveryResponder {
  const notes = new Map<string, DiscoveryNote>();
  const discover = createGlossaryDiscovery();
  return {
    take({ notes: arrived }) {
      for (const note of arrived) notes.set(note.id, note);
      discover.prepare(arrived);
    },
    answer({ run, order, known, hidden }) {
      try {
        const wanted = new Set(order);
        for (const id of notes.keys()) if (!wanted.has(id)) notes.delete(id);
        const list: DiscoveryNote[] = [];
        for (const id of order) {
          const note = notes.get(id);
          if (!note) return { run, error: NOTES_MISSING };
          list.push(note);
        }
        return { run, terms: discover(list, { known: new Set(known), hidden: new Set(hidden) }) };
      } catch (error) {
        return { run, error: error instanceof Error ? error.message : String(error) };
      }
    },
  };
}

/** A note as listed for discovery: everything but its texts, with their lengths. */
export type DiscoveryListing = Omit<DiscoveryNote, 'text' | 'json'> & { textLength: number; jsonLength: number };

/** The texts of these notes; a note missing from the answer counts as empty. */
export type DiscoveryTexts = (notes: readonly DiscoveryListing[]) => Promise<ReadonlyMap<string, { text: string; json: string }>>;

/** What makes a note "changed" for the worker: anything discovery reads from it. */
function noteStamp(note: DiscoveryListing): string {
  return [note.updatedAt ?? '', note.textLength, note.jsonLength, note.subjectId, note.subjectName, note.subjectColor, note.topic, note.title].join('\u0000');
}

export interface DiscoveryTransport {
  send(message: DiscoveryNotes): void;
  run(request: DiscoveryRequest): Promise<DiscoveryAnswer>;
}

// Notes read and sent in one batch: small enough that the worker starts
// early, large enough that the reads stay few.
const BATCH = 250;

/**
 * The page's side: runs discovery through `transport`, reading (`readTexts`)
 * and sending each note only when it is new or changed, in batches. A failed
 * read or run forgets what was sent, so the next run reads and sends
 * everything again.
 */
export function discoveryClient(transport: DiscoveryTransport) {
  let sent = new Map<string, string>();
  let run = 0;
  return async (
    notes: readonly DiscoveryListing[],
    readTexts: DiscoveryTexts,
    known: ReadonlySet<string>,
    hidden: ReadonlySet<string>,
  ): Promise<DiscoveredTerm[]> => {
    const next = new Map<string, string>();
    const changedListings: DiscoveryListing[] = [];
    for (const note of notes) {
      const stamp = noteStamp(note);
      next.set(note.id, stamp);
      if (sent.get(note.id) !== stamp) changedListings.push(note);
    }
    run += 1;
    // Forgotten until the texts are read: a failed read sends everything next time.
    sent = new Map();
    for (let start = 0; start < changedListings.length; start += BATCH) {
      const batch = changedListings.slice(start, start + BATCH);
      const texts = await readTexts(batch);
      transport.send({
        notes: batch.map(({ textLength: _t, jsonLength: _j, ...note }): DiscoveryNote => {
          const read = texts.get(note.id);
          return { ...note, text: read?.text ?? '', json: read?.json ?? '' };
        }),
      });
    }
    sent = next;
    const answer = await transport.run({ run, order: notes.map((note) => note.id), known: [...known], hidden: [...hidden] });
    if (!answer.terms) {
      sent = new Map();
      throw new Error(answer.error ?? 'discovery failed');
    }
    return answer.terms;
  };
}
