// The data-layer primitives on a real in-memory database: reads, writes that
// publish what they touched only after a commit, and the id and time helpers.

import { describe, expect, it, vi } from 'vitest';
import { subscribeChanges, type ChangeSet } from './changes';
import { newId, nowIso, query, queryByIds, queryOne, writeBatch, writeContent } from './db';
import { useTestDatabase } from './testing';

const db = useTestDatabase();

function recordChanges(): { sets: string[][]; stop: () => void } {
  const sets: string[][] = [];
  const stop = subscribeChanges((changes: ChangeSet) => sets.push([...changes].sort()));
  return { sets, stop };
}

const T = '2024-05-01T08:30:00.000Z';
const education = (id: string) =>
  ['INSERT INTO education (id, name, created_at, updated_at) VALUES (?, ?, ?, ?)', [id, `Uddannelse ${id}`, T, T]] as const;

describe('reads', () => {
  it('answers rows with numbers as numbers, and null for no first row', async () => {
    await writeBatch(education('e1'), education('e2'));
    expect(await query('SELECT COUNT(*) AS n, SUM(sort) AS s FROM education')).toEqual([{ n: 2, s: 0 }]);
    expect(await queryOne('SELECT name FROM education WHERE id = ?', ['e2'])).toEqual({ name: 'Uddannelse e2' });
    expect(await queryOne('SELECT name FROM education WHERE id = ?', ['none'])).toBeNull();
  });
});

describe('queryByIds', () => {
  it('finds the rows of every chunk of a long id list, and asks nothing for none', async () => {
    // Present ids on both sides of every chunk border, among ids that name nothing.
    const present = [0, 499, 500, 999, 1000, 1200];
    const ids = Array.from({ length: 1201 }, (_, at) => `e${at}`);
    await writeBatch(...present.map((at) => education(`e${at}`)));
    const rows = await queryByIds<{ id: string }>((marks) => `SELECT id FROM education WHERE id IN (${marks})`, ids);
    expect(rows.map((row) => row.id).sort()).toEqual(['e0', 'e1000', 'e1200', 'e499', 'e500', 'e999']);

    const select = vi.spyOn(db(), 'select');
    expect(await queryByIds(() => 'SELECT 1', [])).toEqual([]);
    expect(select).not.toHaveBeenCalled();
  });
});

describe('writeBatch', () => {
  it('commits all statements and then publishes their names as one set', async () => {
    const { sets, stop } = recordChanges();
    await writeBatch(education('e1'), ["UPDATE education SET name = 'x' WHERE id = ?", ['e1']], [
      'DELETE FROM tag WHERE id = ?',
      ['none'],
    ]);
    stop();
    expect(sets).toEqual([['education', 'note_tag', 'tag']]);
    expect(await query('SELECT name FROM education')).toEqual([{ name: 'x' }]);
  });

  it('publishes nothing and stores nothing when a statement fails', async () => {
    const { sets, stop } = recordChanges();
    await expect(writeBatch(education('e1'), education('e1'))).rejects.toThrow(/UNIQUE constraint failed/);
    stop();
    expect(sets).toEqual([]);
    expect(await query('SELECT id FROM education')).toEqual([]);
  });

  it('with no statements neither reaches the driver nor publishes', async () => {
    const batch = vi.spyOn(db(), 'batch');
    const { sets, stop } = recordChanges();
    await writeBatch();
    stop();
    expect(batch).not.toHaveBeenCalled();
    expect(sets).toEqual([]);
  });
});

describe('writeContent', () => {
  it('publishes only the content name of its table', async () => {
    await writeBatch(education('e1'));
    const { sets, stop } = recordChanges();
    await writeContent('education', ["UPDATE education SET name = 'y' WHERE id = ?", ['e1']]);
    stop();
    expect(sets).toEqual([['education.content']]);
    expect(await queryOne('SELECT name FROM education')).toEqual({ name: 'y' });
  });

  it('publishes nothing when the statement fails', async () => {
    const { sets, stop } = recordChanges();
    await expect(writeContent('note', ['UPDATE no_such_table SET x = 1', []])).rejects.toThrow(/no such table/);
    stop();
    expect(sets).toEqual([]);
  });
});

describe('ids and times', () => {
  it('makes distinct version-4 UUIDs in lower case', () => {
    const ids = new Set(Array.from({ length: 100 }, newId));
    expect(ids.size).toBe(100);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('falls back to the random source where the platform has no UUID generator', () => {
    // randomUUID lives on the prototype; an own property hides it for a while.
    Object.defineProperty(crypto, 'randomUUID', { value: undefined, configurable: true });
    try {
      expect(newId()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    } finally {
      delete (crypto as { randomUUID?: unknown }).randomUUID;
    }
  });

  it('writes the time as 24 characters of ISO UTC with milliseconds', () => {
    expect(nowIso()).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });
});
