// The interface's settings: text values under text keys in the table
// `setting`. A missing row means "not set"; writing null removes the row.

import { queryOne, writeBatch, type StatementPair } from './db';

export async function getSetting(key: string): Promise<string | null> {
  const row = await queryOne<{ value: string }>('SELECT value FROM setting WHERE key = ?', [key]);
  return row ? row.value : null;
}

/** The statement that stores `value` under `key`, or removes the key for null. */
export function settingStmt(key: string, value: string | null): StatementPair {
  if (value === null) return ['DELETE FROM setting WHERE key = ?', [key]];
  return [
    'INSERT INTO setting (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value',
    [key, value],
  ];
}

export function setSetting(key: string, value: string | null): Promise<void> {
  return writeBatch(settingStmt(key, value));
}

/** Writes all pairs in one transaction, in list order; an empty list writes nothing. */
export function setSettings(pairs: ReadonlyArray<readonly [key: string, value: string | null]>): Promise<void> {
  return writeBatch(...pairs.map(([key, value]) => settingStmt(key, value)));
}

/**
 * Writes the pairs in one transaction, as setSettings does, but only while
 * every key of `read` still holds the value it had when it was read (null:
 * not set): a decision made from those values is not written over a change
 * that came in meanwhile. Each statement checks the keys the ones before it
 * wrote against what they wrote, so a refused first pair refuses the rest.
 */
export function setSettingsIfUnchanged(
  read: ReadonlyArray<readonly [key: string, value: string | null]>,
  pairs: ReadonlyArray<readonly [key: string, value: string | null]>,
): Promise<void> {
  const expected = new Map(read);
  const stmts = pairs.map(([key, value]): StatementPair => {
    const keys = [...expected.keys()];
    const guard = keys.map(() => '(SELECT value FROM setting WHERE key = ?) IS ?').join(' AND ') || '1';
    const guardParams = keys.flatMap((name) => [name, expected.get(name) ?? null]);
    if (expected.has(key)) expected.set(key, value);
    if (value === null) return [`DELETE FROM setting WHERE key = ? AND ${guard}`, [key, ...guardParams]];
    return [
      `INSERT INTO setting (key, value) SELECT ?, ? WHERE ${guard} ON CONFLICT(key) DO UPDATE SET value = excluded.value`,
      [key, value, ...guardParams],
    ];
  });
  return writeBatch(...stmts);
}
