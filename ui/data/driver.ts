// The one database driver every data operation goes through, and the opening
// sequence it passes before anything reads or writes: version check,
// automatic snapshot (desktop only), migration. The preview's driver is
// loaded on demand, so the desktop never fetches its WebAssembly engine; the
// small desktop driver is part of the entry, which spares the desktop a fetch
// before its first round.

import { inDesktopShell } from '../shell/ipc/ipc';
import { createDesktopDriver } from './desktopDriver';
import { bringUpToDate, readStoredState } from './migrations';
import { SCHEMA_VERSION } from './schema';

export { inDesktopShell };

/** A parameter value as both drivers bind it. */
export type SqlValue = string | number | null;

/** One statement of a batch: SQL text and its values in order. */
export type StatementPair = readonly [sql: string, params?: readonly SqlValue[]];

/** A result row keyed by column name or alias. */
export type Row = Record<string, SqlValue>;

export interface DbDriver {
  readonly kind: 'desktop' | 'preview';
  /** Runs one statement outside any batch. */
  execute(sql: string, params?: readonly SqlValue[]): Promise<void>;
  /** Runs the statements as one transaction; an empty list does nothing. */
  batch(stmts: readonly StatementPair[]): Promise<void>;
  /** Runs one query; INTEGER and REAL come back as numbers, TEXT as text. */
  select<T = Row>(sql: string, params?: readonly SqlValue[]): Promise<T[]>;
  /** Where the data lives, in words for the settings page. */
  location(): Promise<string>;
}

/**
 * The desktop's step before it migrates: the start-up snapshot, told whether
 * a migration is pending. Backups sit above the data layer, so the entry hands
 * the step in before anything opens the database.
 */
export type BeforeMigration = (pendingMigration: boolean) => Promise<void>;

let shared: Promise<DbDriver> | null = null;
let beforeMigration: BeforeMigration | null = null;

/** Hands in the step the desktop takes before it migrates; null takes it away (tests). */
export function setBeforeMigration(step: BeforeMigration | null): void {
  beforeMigration = step;
}

/**
 * The shared, opened and migrated driver. The first call creates it; every
 * later call answers the same promise, so a failed opening stays failed until
 * the page is reloaded.
 */
export function getDriver(): Promise<DbDriver> {
  shared ??= createDriver().then(openDatabase);
  return shared;
}

/** Tests put their own driver in place of the shared one; null forgets it. */
export function setDriverForTesting(driver: DbDriver | null): void {
  shared = driver ? Promise.resolve(driver) : null;
}

async function createDriver(): Promise<DbDriver> {
  if (inDesktopShell()) return createDesktopDriver();
  const { createWebDriver } = await import('./previewDriver');
  return createWebDriver();
}

/**
 * Brings the driver's database to the current schema. On the desktop the step
 * handed in is taken first, and a migration waits for it, so that it always
 * has a copy of the data from before it. Rejects with the migration's error (DatabaseTooNewError for
 * a newer file), and on the desktop when no step was handed in: opening
 * without it would migrate with no copy to go back to.
 */
export async function openDatabase(driver: DbDriver): Promise<DbDriver> {
  const step = beforeMigration;
  if (driver.kind === 'desktop' && !step) {
    throw new Error('The start-up snapshot step was not handed in before the database opened');
  }
  // Read once, for both the snapshot's question and the migration.
  const stored = await readStoredState(driver);
  if (driver.kind === 'desktop') {
    const pendingMigration = stored.version > 0 && stored.version < SCHEMA_VERSION;
    const snapshot = step!(pendingMigration);
    // Only a migration waits for its copy. The daily snapshot, when one is
    // due, is a consistent copy taken beside the page's reads and writes, so
    // the first screen does not wait for it.
    if (pendingMigration) await snapshot;
    else snapshot.catch((error: unknown) => console.error('Start-up snapshot failed', error));
  }
  await bringUpToDate(driver, stored);
  return driver;
}
