// What the glossary page and its discovery worker say to each other. The
// page sends only the notes changed since the last run (the worker keeps the
// rest), so a reload after one change does not copy every note's text again.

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

/** What makes a note "changed" for the worker: anything discovery reads from it. */
function noteStamp(note: DiscoveryNote): string {
  return [note.updatedAt ?? '', note.text.length, note.json.length, note.subjectId, note.subjectName, note.subjectColor, note.topic, note.title].join('\u0000');
}

export type DiscoveryTransport = (request: DiscoveryRequest) => Promise<DiscoveryAnswer>;

/**
 * The page's side: runs discovery through `transport`, sending each note
 * only when it is new or changed. A failed run forgets what was sent, so the
 * next run sends everything again.
 */
export function discoveryClient(transport: DiscoveryTransport) {
  let sent = new Map<string, string>();
  let run = 0;
  return async (notes: readonly DiscoveryNote[], known: ReadonlySet<string>, hidden: ReadonlySet<string>): Promise<DiscoveredTerm[]> => {
    const next = new Map<string, string>();
    const changed: DiscoveryNote[] = [];
    for (const note of notes) {
      const stamp = noteStamp(note);
      next.set(note.id, stamp);
      if (sent.get(note.id) !== stamp) changed.push(note);
    }
    run += 1;
    sent = next;
    const answer = await transport({ run, order: notes.map((note) => note.id), changed, known: [...known], hidden: [...hidden] });
    if (!answer.terms) {
      sent = new Map();
      throw new Error(answer.error ?? 'discovery failed');
    }
    return answer.terms;
  };
}
