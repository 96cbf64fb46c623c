// The data layer's primitives: reads, writes that publish what they touched,
// and the id and time helpers every table uses. Every call waits for the
// opened, migrated driver, so nothing runs before the schema is current.

import { publishChanges, tablesForStatement } from './changes';
import { getDriver, type Row, type SqlValue, type StatementPair } from './driver';

export type { Row, SqlValue, StatementPair };

/** All rows of a query. */
export async function query<T = Row>(sql: string, params: readonly SqlValue[] = []): Promise<T[]> {
  const driver = await getDriver();
  return driver.select<T>(sql, params);
}

// Well below SQLite's limit on bound values in one statement.
const IDS_PER_QUERY = 500;

/**
 * The rows of a query over a list of ids of any length, asked in chunks:
 * `sqlFor` gets the chunk's question marks ("?, ?, ?") for its IN list.
 * No ids asks nothing.
 */
export async function queryByIds<T = Row>(sqlFor: (marks: string) => string, ids: readonly string[]): Promise<T[]> {
  const rows: T[] = [];
  for (let start = 0; start < ids.length; start += IDS_PER_QUERY) {
    const chunk = ids.slice(start, start + IDS_PER_QUERY);
    rows.push(...(await query<T>(sqlFor(chunk.map(() => '?').join(', ')), chunk)));
  }
  return rows;
}

/** The first row of a query, or null when there is none. */
export async function queryOne<T = Row>(sql: string, params: readonly SqlValue[] = []): Promise<T | null> {
  const rows = await query<T>(sql, params);
  return rows[0] ?? null;
}

/**
 * Runs the statements as one transaction and then publishes every name they
 * touched as one change set. A failed batch publishes nothing and rejects
 * with the driver's error (on the desktop a plain text, not an Error).
 */
export async function writeBatch(...stmts: StatementPair[]): Promise<void> {
  if (stmts.length === 0) return;
  const driver = await getDriver();
  await driver.batch(stmts);
  publishChanges(stmts.flatMap(([sql]) => tablesForStatement(sql)));
}

/**
 * A save that changes only a row's content (or its opened time): publishes
 * just `<table>.content`, so lists that show no content do not reload.
 */
export async function writeContent(table: string, stmt: StatementPair): Promise<void> {
  const driver = await getDriver();
  await driver.batch([stmt]);
  publishChanges([`${table}.content`]);
}

/** A new random version-4 UUID, 36 lower-case characters with hyphens. */
export function newId(): string {
  if (typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/** The current time as ISO 8601 UTC text with milliseconds, e.g. 2024-05-01T08:30:00.000Z. */
export function nowIso(): string {
  return new Date().toISOString();
}
