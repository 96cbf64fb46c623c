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
import { migrate } from './migrations';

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
  await migrate(driver);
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
