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
