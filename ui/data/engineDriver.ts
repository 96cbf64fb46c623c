// Wraps an in-page SQLite database (sql.js) as a driver: the browser preview
// uses it over IndexedDB, tests use it in memory. Writes run one after another
// in call order; reads run at once and see the state before queued writes.

import type { Database, Statement } from 'sql.js';
import type { DbDriver, SqlValue, StatementPair } from './driver';
import { engineFailure } from './engineFailure';
import { CodedFailure } from './failures';

export interface EngineDriverOptions {
  kind?: DbDriver['kind'];
  /** Stores the database after a write; its failure rejects that write. */
  persist?: () => Promise<void>;
  location?: string;
}

export function makeEngineDriver(db: Database, options: EngineDriverOptions = {}): DbDriver {
  const { kind = 'preview', persist, location = 'I hukommelsen' } = options;
  const enableForeignKeys = () => db.exec('PRAGMA foreign_keys = ON');
  enableForeignKeys();

  let tail: Promise<unknown> = Promise.resolve();
  // A failed write rejects its own caller only; the queue goes on.
  function enqueue(work: () => Promise<void>): Promise<void> {
    const run = tail.then(work);
    tail = run.catch(() => undefined);
    return run;
  }

  function runOne(sql: string, params: readonly SqlValue[] = []): void {
    const stmt = prepareSingle(db, sql);
    try {
      stmt.run(params as SqlValue[]);
    } finally {
      stmt.free();
    }
  }

  // The engine's own failures leave the driver with the code the desktop
  // host would give them; the store's (persist) pass as they are.
  function engine<T>(work: () => T): T {
    try {
      return work();
    } catch (error) {
      throw engineFailure(error);
    }
  }

  async function afterWrite(): Promise<void> {
    if (!persist) return;
    try {
      await persist();
    } finally {
      // Exporting the file reopens the in-page database, which drops the
      // connection's settings.
      enableForeignKeys();
    }
  }

  return {
    kind,
    execute: (sql, params = []) =>
      enqueue(async () => {
        engine(() => runOne(sql, params));
        await afterWrite();
      }),
    batch: (stmts: readonly StatementPair[]) =>
      enqueue(async () => {
        if (stmts.length === 0) return;
        engine(() => {
          db.exec('BEGIN');
          try {
            for (const [sql, params] of stmts) runOne(sql, params);
            db.exec('COMMIT');
          } catch (error) {
            try {
              db.exec('ROLLBACK');
            } catch {
              // A failed COMMIT may already have ended the transaction.
            }
            throw error;
          }
        });
        await afterWrite();
      }),
    select: async <T>(sql: string, params: readonly SqlValue[] = []) =>
      engine(() => {
        const stmt = prepareSingle(db, sql);
        try {
          stmt.bind(params as SqlValue[]);
          const rows: T[] = [];
          while (stmt.step()) rows.push(stmt.getAsObject() as T);
          return rows;
        } finally {
          stmt.free();
        }
      }),
    location: async () => location,
  };
}

/**
 * Prepares a text that must hold exactly one statement. The engine's own
 * prepare silently ignores everything after the first statement, which would
 * drop writes without a word; the desktop host refuses such a text, and so do
 * we, before anything of it runs.
 */
function prepareSingle(db: Database, sql: string): Statement {
  let count = 0;
  for (const stmt of db.iterateStatements(sql)) {
    count++;
    if (count > 1) {
      stmt.free();
      // As the host refuses it (src/db/connection.cpp): a fault of our own code.
      throw new CodedFailure({ code: 'bad-request', detail: 'the SQL text holds more than one statement' });
    }
  }
  if (count === 0) throw new CodedFailure({ code: 'bad-request', detail: 'the SQL text holds no statement' });
  return db.prepare(sql);
}
