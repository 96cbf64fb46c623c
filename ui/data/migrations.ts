// Brings a database to the current schema by running the missing steps, each
// with its version number in the same transaction, so a step lands whole or
// not at all. Migration batches go straight to the driver and publish nothing.

import type { DbDriver } from './driver';
import { UserFacingError } from './failures';
import { LIST_INDEXES, MIGRATIONS, SCHEMA_VERSION } from './schema';

/** The file was written by a newer version of the app; it is left untouched. */
export class DatabaseTooNewError extends UserFacingError {
  readonly found: number;
  readonly supported: number;

  constructor(found: number, supported: number) {
    super(
      `Databasen er fra en nyere version af appen (skema ${found}, denne version kender op til ${supported}).`,
    );
    this.name = 'DatabaseTooNewError';
    this.found = found;
    this.supported = supported;
  }
}

/** The file carries a schema number no version of the app writes. */
export class InvalidSchemaVersionError extends UserFacingError {
  readonly found: number;

  constructor(found: number) {
    super(`Databasen har et ugyldigt skemanummer (${found}) og kan ikke åbnes. Gendan en sikkerhedskopi i stedet.`);
    this.name = 'InvalidSchemaVersionError';
    this.found = found;
  }
}

/** The stored schema version (PRAGMA user_version). */
export async function readUserVersion(driver: DbDriver): Promise<number> {
  const rows = await driver.select<{ user_version: number }>('PRAGMA user_version');
  return Number(rows[0]?.user_version ?? 0);
}

/**
 * Runs the steps from the stored version up to `target`. Rejects without
 * changing anything for a version above the known steps or below zero; a
 * failing step rejects with the driver's error and leaves the steps before it
 * applied, with the version of the last complete one.
 */
export async function migrate(driver: DbDriver, target: number = SCHEMA_VERSION): Promise<void> {
  await migrateFrom(driver, await readUserVersion(driver), target);
}

async function migrateFrom(driver: DbDriver, found: number, target: number): Promise<void> {
  if (found > MIGRATIONS.length) throw new DatabaseTooNewError(found, MIGRATIONS.length);
  // A negative number is a damaged or foreign file: running steps over it
  // would only make it worse, and counting up from it would index no step.
  if (!Number.isInteger(found) || found < 0) throw new InvalidSchemaVersionError(found);
  const last = Math.min(target, MIGRATIONS.length);
  for (let version = found; version < last; version++) {
    await driver.batch([
      ...MIGRATIONS[version].map((sql) => [sql, []] as const),
      [`PRAGMA user_version = ${version + 1}`, []],
    ]);
  }
}

/** What an open needs to know before it changes anything. */
export interface StoredState {
  /** The stored schema version. */
  version: number;
  /** Whether every list index is there already. */
  listIndexesPresent: boolean;
}

/** Reads the stored version and counts the list indexes, in one round. */
export async function readStoredState(driver: DbDriver): Promise<StoredState> {
  const [version, present] = await Promise.all([
    readUserVersion(driver),
    driver.select<{ n: number }>(
      `SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'index' AND name IN (${LIST_INDEXES.map(() => '?').join(', ')})`,
      LIST_INDEXES.map(({ name }) => name),
    ),
  ]);
  return { version, listIndexesPresent: Number(present[0]?.n) === LIST_INDEXES.length };
}

/**
 * What every open does: `migrate` from the stored state (read here unless
 * the caller has read it), then the list indexes that are missing, created
 * in one batch. When all are there it writes nothing (the preview would
 * otherwise store its whole file again on every start). Rejects as
 * `migrate` does, or with the driver's error, which leaves the file without
 * the indexes and otherwise as it was.
 */
export async function bringUpToDate(driver: DbDriver, stored?: StoredState): Promise<void> {
  const { version, listIndexesPresent } = stored ?? (await readStoredState(driver));
  await migrateFrom(driver, version, SCHEMA_VERSION);
  if (listIndexesPresent) return;
  await driver.batch(LIST_INDEXES.map(({ name, on }) => [`CREATE INDEX IF NOT EXISTS ${name} ON ${on}`, []] as const));
}
