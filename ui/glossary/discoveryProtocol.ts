// What the glossary page and its discovery worker say to each other. The
// page reads and sends only the notes changed since the last run (the worker
// keeps the rest), so a visit after one change reads and copies one note's
// text, not every note's.

import { createGlossaryDiscovery, type DiscoveredTerm, type DiscoveryNote } from './discovery';

export interface DiscoveryRequest {
  run: number;
  /** Every note's id, in the page's order. */
  order: string[];
  /** The notes new or changed since the last run. */
  changed: DiscoveryNote[];
  known: string[];
  hidden: string[];
}

export interface DiscoveryAnswer {
  run: number;
  terms?: DiscoveredTerm[];
  error?: string;
}

/** The worker's side: its notes and its kept discovery, answering one request at a time. */
export function discoveryResponder(): (request: DiscoveryRequest) => DiscoveryAnswer {
  const notes = new Map<string, DiscoveryNote>();
  const discover = createGlossaryDiscovery();
  return ({ run, order, changed, known, hidden }) => {
    try {
      for (const note of changed) notes.set(note.id, note);
      const wanted = new Set(order);
      for (const id of notes.keys()) if (!wanted.has(id)) notes.delete(id);
      const list = order.map((id) => notes.get(id)).filter((note): note is DiscoveryNote => note !== undefined);
      return { run, terms: discover(list, { known: new Set(known), hidden: new Set(hidden) }) };
    } catch (error) {
      return { run, error: error instanceof Error ? error.message : String(error) };
    }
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

export type DiscoveryTransport = (request: DiscoveryRequest) => Promise<DiscoveryAnswer>;

/**
 * The page's side: runs discovery through `transport`, reading (`readTexts`)
 * and sending each note only when it is new or changed. A failed run forgets
 * what was sent, so the next run reads and sends everything again.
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
    const texts = changedListings.length > 0 ? await readTexts(changedListings) : new Map<string, { text: string; json: string }>();
    const changed = changedListings.map(({ textLength: _t, jsonLength: _j, ...note }): DiscoveryNote => {
      const read = texts.get(note.id);
      return { ...note, text: read?.text ?? '', json: read?.json ?? '' };
    });
    sent = next;
    const answer = await transport({ run, order: notes.map((note) => note.id), changed, known: [...known], hidden: [...hidden] });
    if (!answer.terms) {
      sent = new Map();
      throw new Error(answer.error ?? 'discovery failed');
    }
    return answer.terms;
  };
}
