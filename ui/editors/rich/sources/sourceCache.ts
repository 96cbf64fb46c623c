// The window's one copy of the source library, for the citation and
// reference-list views: drawn at once from what is known, drawn again when a
// load completes. Every view shares one load; a change of sources published
// while a load runs asks for one more, so the newest rows always win.

import { matchesChange, subscribeChanges } from '../../../data/changes';
import { listSources, type SourceRow } from '../../../data/sources';

type Listener = () => void;

const rows = new Map<string, SourceRow>();
const listeners = new Set<Listener>();
let running: Promise<void> | null = null;
let again = false;
let loaded = false;
let unsubscribe: (() => void) | null = null;

async function loadOnce(): Promise<void> {
  do {
    again = false;
    try {
      const list = await listSources();
      rows.clear();
      for (const row of list) rows.set(row.id, row);
      loaded = true;
    } catch (error) {
      // What was known stays shown; a failed read never calls sources missing.
      console.error(error);
      return;
    }
    for (const listener of [...listeners]) listener();
  } while (again);
}

/** Starts a load, or answers the one already running; settles when the rows are in. Never fails. */
export function loadSources(): Promise<void> {
  unsubscribe ??= subscribeChanges((changes) => {
    if (matchesChange(changes, ['source'])) void reload();
  });
  running ??= loadOnce().finally(() => {
    running = null;
  });
  return running;
}

function reload(): Promise<void> {
  if (running) {
    again = true;
    return running;
  }
  return loadSources();
}

export const sourceCache = {
  get(id: string): SourceRow | undefined {
    return rows.get(id);
  },
  /** Whether a load has completed, so an id not held is a source that is gone. */
  get loaded(): boolean {
    return loaded;
  },
  /** Calls `listener` after every load; answers the stop. */
  subscribe(listener: Listener): () => void {
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
};

/** For tests: forgets the rows, the listeners and the change subscription. */
export function resetSourceCacheForTesting(): void {
  rows.clear();
  listeners.clear();
  unsubscribe?.();
  unsubscribe = null;
  running = null;
  again = false;
  loaded = false;
}
