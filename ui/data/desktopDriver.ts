// The desktop driver: reads through the host's SQL plugin, writes as one
// `db_batch` call per batch, so a batch commits whole or not at all in the
// host's transaction. The host switches the file to the write-ahead log on
// load, and only once it knows the file's schema version: a file this
// version refuses is never written, not even its journal mode. A batch that
// carries much text (a sheet's content) goes as the bytes of its JSON text,
// prepared off the page's thread; the host reads those as any JSON body.

import { invoke as invokeHost, invokeRaw } from '../shell/ipc/ipc';
import { batchBodyInBackground } from './batchBody';
import { asError } from './failures';
import type { DbDriver, StatementPair } from './driver';

const DATABASE_FILE = 'tavrun.db';

// The host rejects with {code, detail}: handed on as an error that keeps its code.
async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> | Uint8Array): Promise<T> {
  try {
    return await (args instanceof Uint8Array ? invokeRaw<T>(cmd, args, {}) : invokeHost<T>(cmd, args));
  } catch (failure) {
    throw asError(failure);
  }
}

/** From this many characters of text in its arguments a batch's body is prepared off the page's thread. */
export const LARGE_BATCH_CHARS = 1 << 20;

function textLength(stmts: readonly HostStatement[]): number {
  let length = 0;
  for (const { sql, params } of stmts) {
    length += sql.length;
    for (const param of params) if (typeof param === 'string') length += param.length;
  }
  return length;
}

/** One statement as the host's batch command reads it (must match src/db). */
interface HostStatement {
  sql: string;
  params: readonly unknown[];
}

export async function createDesktopDriver(): Promise<DbDriver> {
  const db = await invoke<string>('plugin:sql|load', { db: `sqlite:${DATABASE_FILE}` });
  // Foreign keys are the host's: it switches them on for every connection it opens.
  const execute = async (query: string, values: readonly unknown[] = []) => {
    await invoke('plugin:sql|execute', { db, query, values });
  };

  return {
    kind: 'desktop',
    execute,
    select: (query, values = []) => invoke('plugin:sql|select', { db, query, values }),
    batch: async (stmts: readonly StatementPair[]) => {
      if (stmts.length === 0) return;
      const hostStmts: HostStatement[] = stmts.map(([sql, params = []]) => ({ sql, params }));
      const args = { db, stmts: hostStmts };
      await invoke('db_batch', textLength(hostStmts) < LARGE_BATCH_CHARS ? args : await batchBodyInBackground(args));
    },
    location: async () => {
      const folder = await invoke<string>('plugin:path|resolve_directory', { directory: 'appConfig' });
      return invoke<string>('plugin:path|join', { paths: [folder, DATABASE_FILE] });
    },
  };
}
