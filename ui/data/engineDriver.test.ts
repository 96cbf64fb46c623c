// The in-page engine driver: batches land whole or not at all, writes run in
// call order and a failure does not stop the queue, reads do not wait, the
// persist step and the connection setting it costs, and texts holding more
// than one statement.

import type { Database } from 'sql.js';
import { describe, expect, it, vi } from 'vitest';
import type { DbDriver } from './driver';
import { makeEngineDriver } from './engineDriver';
import { loadTestEngine } from './testing';

async function engineDriver(persist?: () => Promise<void>): Promise<{ driver: DbDriver; database: Database }> {
  const SQL = await loadTestEngine();
  const database = new SQL.Database();
  database.exec('CREATE TABLE parent (id INTEGER PRIMARY KEY)');
  database.exec('CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL REFERENCES parent(id))');
  return { driver: makeEngineDriver(database, { persist }), database };
}

const ids = async (driver: DbDriver, table: string) =>
  (await driver.select<{ id: number }>(`SELECT id FROM ${table} ORDER BY id`)).map((row) => row.id);

describe('batch', () => {
  it('leaves nothing of a batch whose second statement fails, and saves nothing', async () => {
    const persist = vi.fn(async () => {});
    const { driver } = await engineDriver(persist);
    await expect(
      driver.batch([['INSERT INTO parent (id) VALUES (1)'], ['INSERT INTO child (id, parent_id) VALUES (1, 99)']]),
    ).rejects.toThrow(/FOREIGN KEY constraint failed/);
    expect(await ids(driver, 'parent')).toEqual([]);
    expect(persist).not.toHaveBeenCalled();
  });

  it('does nothing for an empty list', async () => {
    const persist = vi.fn(async () => {});
    const { driver } = await engineDriver(persist);
    await driver.batch([]);
    expect(persist).not.toHaveBeenCalled();
  });

  it('binds values by position, numbered parameters included', async () => {
    const { driver } = await engineDriver();
    await driver.batch([
      ['INSERT INTO parent (id) VALUES (?1)', [7]],
      ['INSERT INTO child (id, parent_id) VALUES (?2, ?1)', [7, 8]],
    ]);
    expect(await driver.select('SELECT id, parent_id FROM child')).toEqual([{ id: 8, parent_id: 7 }]);
  });

  it.each([
    'INSERT INTO parent (id) VALUES (1); INSERT INTO parent (id) VALUES (2)',
    'INSERT INTO parent (id) VALUES (1); DELETE FROM child',
  ])('refuses a text holding more than one statement before running any: %s', async (sql) => {
    const { driver } = await engineDriver();
    const refusal = { code: 'bad-request', detail: 'the SQL text holds more than one statement' };
    await expect(driver.batch([[sql]])).rejects.toMatchObject(refusal);
    await expect(driver.execute(sql)).rejects.toMatchObject(refusal);
    expect(await ids(driver, 'parent')).toEqual([]);
  });

  it('accepts one statement followed by a semicolon and a comment', async () => {
    const { driver } = await engineDriver();
    await driver.batch([['INSERT INTO parent (id) VALUES (1); -- the first']]);
    expect(await ids(driver, 'parent')).toEqual([1]);
  });
});

describe('the write queue', () => {
  it('runs writes in call order and goes on after a failed one', async () => {
    const { driver } = await engineDriver();
    const results = await Promise.allSettled([
      driver.batch([['INSERT INTO parent (id) VALUES (1)']]),
      driver.batch([['INSERT INTO parent (id) VALUES (1)']]),
      driver.execute('INSERT INTO parent (id) VALUES (2)'),
    ]);
    expect(results.map((result) => result.status)).toEqual(['fulfilled', 'rejected', 'fulfilled']);
    expect(await ids(driver, 'parent')).toEqual([1, 2]);
  });

  it('lets a read issued while writes wait see the state before them', async () => {
    let releaseSave: () => void = () => {};
    const persist = vi.fn(() => new Promise<void>((resolve) => (releaseSave = resolve)));
    const { driver } = await engineDriver(persist);
    const first = driver.execute('INSERT INTO parent (id) VALUES (1)');
    const second = driver.execute('INSERT INTO parent (id) VALUES (2)');
    await vi.waitFor(() => expect(persist).toHaveBeenCalledOnce());
    expect(await ids(driver, 'parent')).toEqual([1]);
    releaseSave();
    await first;
    await vi.waitFor(() => expect(persist).toHaveBeenCalledTimes(2));
    releaseSave();
    await second;
    expect(await ids(driver, 'parent')).toEqual([1, 2]);
  });
});

describe('persist', () => {
  it('keeps foreign keys enforced after the export that reopens the database', async () => {
    let database: Database | undefined;
    const { driver, database: db } = await engineDriver(async () => {
      database?.export();
    });
    database = db;
    await driver.execute('INSERT INTO parent (id) VALUES (1)');
    await expect(driver.execute('INSERT INTO child (id, parent_id) VALUES (1, 99)')).rejects.toThrow(
      /FOREIGN KEY constraint failed/,
    );
  });

  it('rejects the write whose save failed, though the database holds it', async () => {
    const persist = vi.fn(async () => {});
    const { driver } = await engineDriver(persist);
    persist.mockRejectedValueOnce(new Error('lager fuldt'));
    await expect(driver.execute('INSERT INTO parent (id) VALUES (1)')).rejects.toThrow('lager fuldt');
    expect(await ids(driver, 'parent')).toEqual([1]);
  });
});

describe('select', () => {
  it('answers rows keyed by column or alias, numbers as numbers and NULL as null', async () => {
    const { driver } = await engineDriver();
    expect(await driver.select("SELECT 1 AS one, 2.5 AS half, 'x' AS text, NULL AS empty, ? AS bound", ['v'])).toEqual([
      { one: 1, half: 2.5, text: 'x', empty: null, bound: 'v' },
    ]);
  });

  it('answers the in-memory location and kind by default', async () => {
    const { driver } = await engineDriver();
    expect(driver.kind).toBe('preview');
    expect(await driver.location()).toBe('I hukommelsen');
  });
});
