// The live titles behind note-link views. Every view of a window asks the
// same store; one query reads the titles of all watched notes, again only
// when notes change (not on content saves, which publish "note.content").

import { matchesChange, subscribeChanges } from '../../data/changes';
import { listNoteTitles } from '../../data/noteLinks';

/** A note's title, or null when the note does not exist (any more). */
export type TitleListener = (title: string | null) => void;

const watchers = new Map<string, Set<TitleListener>>();
const known = new Map<string, string | null>();
let unsubscribe: (() => void) | null = null;
let pending: Set<string> | null = null;

function deliver(id: string, title: string | null) {
  known.set(id, title);
  for (const listener of watchers.get(id) ?? []) listener(title);
}

async function read(ids: string[]) {
  try {
    const rows = await listNoteTitles(ids);
    const titles = new Map(rows.map((row) => [row.id, row.title]));
    for (const id of ids) if (watchers.has(id)) deliver(id, titles.get(id) ?? null);
  } catch (error) {
    // The stored labels stay shown; a link is not called missing on a failed read.
    console.error(error);
  }
}

/** Reads the ids asked for in the same task together. */
function requestRead(id: string) {
  if (!pending) {
    pending = new Set();
    queueMicrotask(() => {
      const ids = [...(pending ?? [])];
      pending = null;
      void read(ids);
    });
  }
  pending.add(id);
}

/** Calls `listener` with the title now (when known) and after every change of notes; answers the stop. */
export function watchNoteTitle(id: string, listener: TitleListener): () => void {
  let set = watchers.get(id);
  if (!set) watchers.set(id, (set = new Set()));
  set.add(listener);
  if (known.has(id)) listener(known.get(id) ?? null);
  requestRead(id);
  unsubscribe ??= subscribeChanges((changes) => {
    if (matchesChange(changes, ['note'])) void read([...watchers.keys()]);
  });
  return () => {
    set.delete(listener);
    if (set.size > 0) return;
    watchers.delete(id);
    known.delete(id);
    if (watchers.size === 0 && unsubscribe) {
      unsubscribe();
      unsubscribe = null;
    }
  };
}
