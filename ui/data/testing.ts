// For Vitest suites only (never imported by the app): a fresh in-memory
// database at the current schema, installed as the driver every data
// operation uses. Runs on the real engine in Node, not on a mock.
//
//   const db = useTestDatabase();        // in a describe block or file
//   it('...', async () => { await db().select(...) });
//
// or by hand: `await installTestDriver()` in beforeEach, `resetTestDriver()`
// in afterEach.

import { webcrypto } from 'node:crypto';
import initSqlJs, { type Database, type SqlJsStatic } from 'sql.js';
import { afterEach, beforeEach } from 'vitest';
import { setDriverForTesting, type DbDriver } from './driver';
import { makeEngineDriver } from './engineDriver';
import { bringUpToDate } from './migrations';

// Debian's Node 18 has no global Web Crypto, which newId relies on.
globalThis.crypto ??= webcrypto as Crypto;

let engine: Promise<SqlJsStatic> | null = null;
let current: Database | null = null;

/** The engine, loaded once per test file (Node finds its WebAssembly beside it). */
export function loadTestEngine(): Promise<SqlJsStatic> {
  engine ??= initSqlJs();
  return engine;
}

/**
 * A driver over a new empty in-memory database, not installed and not
 * migrated, with the engine database for tests that need to look underneath.
 */
export async function createEngineTestDriver(): Promise<{ driver: DbDriver; database: Database }> {
  const SQL = await loadTestEngine();
  const database = new SQL.Database();
  return { driver: makeEngineDriver(database), database };
}

/** Installs a fresh database migrated to the current schema; answers its driver. */
export async function installTestDriver(): Promise<DbDriver> {
  resetTestDriver();
  const { driver, database } = await createEngineTestDriver();
  await bringUpToDate(driver);
  current = database;
  setDriverForTesting(driver);
  return driver;
}

/** Forgets the installed driver and frees its database. */
export function resetTestDriver(): void {
  setDriverForTesting(null);
  current?.close();
  current = null;
}

/**
 * Gives every test of the enclosing block its own fresh database; the
 * returned function answers the current test's driver.
 */
export function useTestDatabase(): () => DbDriver {
  let driver: DbDriver | null = null;
  beforeEach(async () => {
    driver = await installTestDriver();
  });
  afterEach(() => {
    resetTestDriver();
    driver = null;
  });
  return () => {
    if (!driver) throw new Error('useTestDatabase: no test is running');
    return driver;
  };
}

/**
 * Writes garbage over the first page of a table in the installed database
 * and installs a driver over the damaged copy, as a disk fault would leave
 * the file: reads of that table fail as malformed, the others still work.
 * Answers a function that installs the undamaged copy again.
 */
export async function damageTableForTesting(table: string): Promise<() => void> {
  if (!current) throw new Error('damageTableForTesting: no test database is installed');
  const root = Number(current.exec('SELECT rootpage FROM sqlite_master WHERE name = ?', [table])[0].values[0][0]);
  const pageSize = Number(current.exec('PRAGMA page_size')[0].values[0][0]);
  const good = current.export();
  const damaged = good.slice();
  damaged.fill(0xa5, (root - 1) * pageSize, root * pageSize);
  const SQL = await loadTestEngine();
  const install = (bytes: Uint8Array) => {
    current?.close();
    current = new SQL.Database(bytes);
    setDriverForTesting(makeEngineDriver(current));
  };
  install(damaged);
  return () => install(good);
}
