// The browser preview's driver: the in-page engine over a database file kept
// in IndexedDB, saved whole after every write. This module (and with it the
// engine's WebAssembly, served from our own assets) is loaded only outside
// the desktop shell.

import type { Database, SqlJsStatic } from 'sql.js';
import type { DbDriver } from './driver';
import { makeEngineDriver } from './engineDriver';
import { previewStoreGet, previewStorePut } from './previewStore';

const DATABASE_KEY = 'main';
export const PREVIEW_LOCATION = 'Browserens lokale lager (IndexedDB) — kun forhåndsvisning';

async function loadEngine(): Promise<SqlJsStatic> {
  const [{ default: initSqlJs }, { default: wasmUrl }] = await Promise.all([
    import('sql.js'),
    import('sql.js/dist/sql-wasm.wasm?url'),
  ]);
  return initSqlJs({ locateFile: () => wasmUrl });
}

export async function createWebDriver(): Promise<DbDriver> {
  return openPreviewDriver(await loadEngine());
}

/** The preview driver on an already loaded engine (tests load it from Node). */
export async function openPreviewDriver(SQL: SqlJsStatic): Promise<DbDriver> {
  const stored = await previewStoreGet<Uint8Array>('db', DATABASE_KEY);
  const database = stored ? new SQL.Database(new Uint8Array(stored)) : new SQL.Database();
  return makeEngineDriver(database, { kind: 'preview', persist: makePreviewSaver(database), location: PREVIEW_LOCATION });
}

/**
 * The persist step: at most one save runs at a time; a request made while
 * one runs is taken up by one further pass of it, which stores the state as
 * it is then. Answers the running save.
 */
export function makePreviewSaver(database: Database): () => Promise<void> {
  let dirty = false;
  let running: Promise<void> | null = null;

  async function saveWhileDirty(): Promise<void> {
    // Starts once `running` holds this save, so that its end marks it
    // finished even when the first export throws at once; otherwise that
    // failed save would stay in place and nothing would be stored again.
    await Promise.resolve();
    try {
      while (dirty) {
        dirty = false;
        await previewStorePut('db', DATABASE_KEY, database.export());
      }
    } finally {
      running = null;
    }
  }

  return () => {
    dirty = true;
    running ??= saveWhileDirty();
    return running;
  };
}
