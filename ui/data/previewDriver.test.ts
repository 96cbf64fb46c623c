// The browser preview's driver over IndexedDB (fake-indexeddb in Node).
// Groups: first start and a reload that reads back what was written; a failed
// batch that stores nothing; the save loop under many writes; the store.

import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { openDatabase, type DbDriver } from './driver';
import { makePreviewSaver, openPreviewDriver, PREVIEW_LOCATION } from './previewDriver';
import {
  closePreviewStoreForTesting,
  openPreviewStore,
  previewStoreDelete,
  previewStoreGet,
  previewStorePut,
} from './previewStore';
import { loadTestEngine } from './testing';

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});
afterEach(() => closePreviewStoreForTesting());

// What a page load does: a new connection, the stored file, the opening sequence.
async function loadPage(): Promise<DbDriver> {
  await closePreviewStoreForTesting();
  return openDatabase(await openPreviewDriver(await loadTestEngine()));
}

const T = '2024-05-01T08:30:00.000Z';
const insertEducation = (id: string) =>
  ['INSERT INTO education (id, name, created_at, updated_at) VALUES (?, ?, ?, ?)', [id, `Uddannelse ${id}`, T, T]] as const;

const educationIds = async (driver: DbDriver) =>
  (await driver.select<{ id: string }>('SELECT id FROM education ORDER BY id')).map((row) => row.id);

describe('first start and reload', () => {
  it('creates and migrates a new database when the store is empty, and saves it', async () => {
    const driver = await loadPage();
    expect(driver).toMatchObject({ kind: 'preview' });
    expect(await driver.location()).toBe(PREVIEW_LOCATION);
    expect(await driver.select('PRAGMA user_version')).toEqual([{ user_version: 6 }]);
    expect(await previewStoreGet('db', 'main')).toBeInstanceOf(Uint8Array);
  });

  it('reads back after a reload what was written before it', async () => {
    const before = await loadPage();
    await before.batch([insertEducation('e1'), insertEducation('e2')]);
    await before.execute('DELETE FROM education WHERE id = ?', ['e1']);

    const after = await loadPage();
    expect(await educationIds(after)).toEqual(['e2']);
    expect(await after.select('PRAGMA user_version')).toEqual([{ user_version: 6 }]);
    // The reopened file enforces foreign keys again.
    await expect(
      after.execute("INSERT INTO school_year (id, education_id, name, created_at, updated_at) VALUES ('y', 'none', 'x', ?, ?)", [T, T]),
    ).rejects.toThrow(/FOREIGN KEY constraint failed/);
  });
});

describe('a failed batch', () => {
  it('leaves the first statement unapplied, in memory and in the store', async () => {
    const driver = await loadPage();
    await expect(driver.batch([insertEducation('e1'), ['INSERT INTO no_such_table VALUES (1)']])).rejects.toThrow(
      /no such table/,
    );
    expect(await educationIds(driver)).toEqual([]);
    expect(await educationIds(await loadPage())).toEqual([]);
  });
});

describe('saving', () => {
  it('stores the last state after many writes in flight at once', async () => {
    const driver = await loadPage();
    const ids = Array.from({ length: 20 }, (_, i) => `e${String(i).padStart(2, '0')}`);
    await Promise.all(ids.map((id) => driver.batch([insertEducation(id)])));
    expect(await educationIds(await loadPage())).toEqual(ids);
  });

  it('takes requests made during a save up in one further pass of the same save', async () => {
    const database = new (await loadTestEngine()).Database();
    database.exec('CREATE TABLE t (n INTEGER)');
    const save = makePreviewSaver(database);
    const realExport = database.export.bind(database);
    let second: Promise<void> | undefined;
    let third: Promise<void> | undefined;
    // A write and two more requests while the first pass is under way.
    const exported = vi.spyOn(database, 'export').mockImplementationOnce(() => {
      const bytes = realExport();
      database.exec('INSERT INTO t VALUES (1)');
      second = save();
      third = save();
      return bytes;
    });
    const first = save();
    await first;
    expect(second).toBe(first);
    expect(third).toBe(first);
    expect(exported).toHaveBeenCalledTimes(2);
    const stored = await previewStoreGet<Uint8Array>('db', 'main');
    const reread = new (await loadTestEngine()).Database(stored);
    expect(reread.exec('SELECT n FROM t')[0].values).toEqual([[1]]);
    const next = save();
    expect(next).not.toBe(first);
    await next;
  });
  it('saves again after a save whose export failed at once', async () => {
    const database = new (await loadTestEngine()).Database();
    database.exec('CREATE TABLE t (n INTEGER)');
    const save = makePreviewSaver(database);
    vi.spyOn(database, 'export').mockImplementationOnce(() => {
      throw new Error('out of memory');
    });
    await expect(save()).rejects.toThrow('out of memory');
    database.exec('INSERT INTO t VALUES (1)');
    await save();
    const stored = await previewStoreGet<Uint8Array>('db', 'main');
    expect(new (await loadTestEngine()).Database(stored).exec('SELECT n FROM t')[0].values).toEqual([[1]]);
  });
});

describe('the store', () => {
  it('opens once with both stores and keeps bytes by key', async () => {
    const connection = await openPreviewStore();
    expect(await openPreviewStore()).toBe(connection);
    expect([...connection.objectStoreNames].sort()).toEqual(['db', 'files']);
    await previewStorePut('files', 'a/b.pdf', new Uint8Array([1, 2, 3]));
    expect(await previewStoreGet('files', 'a/b.pdf')).toEqual(new Uint8Array([1, 2, 3]));
    await previewStoreDelete('files', 'a/b.pdf');
    expect(await previewStoreGet('files', 'a/b.pdf')).toBeUndefined();
  });
});
