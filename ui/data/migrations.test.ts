// Schema and migrations on the real engine.
// Groups: every starting point (empty, the committed fixtures at versions 1,
// 3 and 5) reaches the same golden schema with its data moved; the list
// indexes made at every open; files the app must not touch (too new,
// negative version); a failing step; the constraints the data layer relies on.

import { readFileSync } from 'node:fs';
import type { Database } from 'sql.js';
import { describe, expect, it, vi } from 'vitest';
import { setDriverForTesting, type DbDriver, type SqlValue } from './driver';
import { makeEngineDriver } from './engineDriver';
import { bringUpToDate, DatabaseTooNewError, InvalidSchemaVersionError, migrate, readUserVersion } from './migrations';
import { listNotes } from './notes';
import { readNotesSavedSince } from './search/searchSource';
import { SCHEMA_VERSION } from './schema';
import { listSubjectsForYear } from './subjects';
import { createEngineTestDriver, loadTestEngine } from './testing';

type MasterRow = { type: string; name: string; tbl_name: string; sql: string | null };

function schemaOf(driver: DbDriver): Promise<MasterRow[]> {
  return driver.select<MasterRow>('SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name');
}

async function freshDatabaseAt(version: number): Promise<DbDriver> {
  const { driver } = await createEngineTestDriver();
  await migrate(driver, version);
  return driver;
}

async function openFixture(version: number): Promise<{ driver: DbDriver; database: Database }> {
  const SQL = await loadTestEngine();
  const bytes = readFileSync(new URL(`./fixtures/v${version}.db`, import.meta.url));
  const database = new SQL.Database(new Uint8Array(bytes));
  return { driver: makeEngineDriver(database), database };
}

async function open(driver: DbDriver): Promise<DbDriver> {
  await bringUpToDate(driver);
  return driver;
}

async function databaseWithVersion(version: number): Promise<DbDriver> {
  const { driver } = await createEngineTestDriver();
  await driver.execute(`PRAGMA user_version = ${version}`);
  return driver;
}

describe('migrate to the golden schema', () => {
  it('builds a new, empty database up to version 6 with 18 tables and 15 indexes', async () => {
    const driver = await freshDatabaseAt(SCHEMA_VERSION);
    const schema = await schemaOf(driver);
    expect(await readUserVersion(driver)).toBe(6);
    expect(schema.filter((row) => row.type === 'table')).toHaveLength(18);
    expect(schema.filter((row) => row.type === 'index' && row.sql !== null)).toHaveLength(15);
  });

  it.each([1, 3, 5])('brings the version-%i fixture to exactly the fresh schema', async (version) => {
    const { driver } = await openFixture(version);
    expect(await readUserVersion(driver)).toBe(version);
    // The file must still be what steps 1..N make: a shipped step never changes.
    expect(await schemaOf(driver)).toEqual(await schemaOf(await freshDatabaseAt(version)));

    await open(driver);

    expect(await readUserVersion(driver)).toBe(SCHEMA_VERSION);
    expect(await schemaOf(driver)).toEqual(await schemaOf(await open((await createEngineTestDriver()).driver)));
    expect(await driver.select('PRAGMA integrity_check')).toEqual([{ integrity_check: 'ok' }]);
    expect(await driver.select('PRAGMA foreign_key_check')).toEqual([]);
  });

  it('turns each assignment of a version-1 file into its own document note', async () => {
    const { driver } = await openFixture(1);
    await migrate(driver);
    const notes = await driver.select(
      `SELECT n.id, n.subject_id, n.folder_id, n.assignment_id, n.kind, n.title, n.content_json, n.content_text,
              n.created_at, n.updated_at, n.opened_at, a.main_note_id
         FROM note n JOIN assignment a ON a.id = n.assignment_id ORDER BY n.id`,
    );
    const subject = 's0000000-0000-4000-8000-000000000001';
    expect(notes).toEqual([
      {
        id: 'text-a0000000-0000-4000-8000-000000000001',
        subject_id: subject,
        folder_id: null,
        assignment_id: 'a0000000-0000-4000-8000-000000000001',
        kind: 'document',
        title: 'Analyse',
        content_json: '{"type":"doc","content":[]}',
        content_text: 'Min analyse',
        created_at: '2023-08-14T09:00:00.000Z',
        updated_at: '2023-09-01T12:30:00.000Z',
        opened_at: '2023-09-01T12:30:00.000Z',
        main_note_id: 'text-a0000000-0000-4000-8000-000000000001',
      },
      {
        id: 'text-a0000000-0000-4000-8000-000000000002',
        subject_id: subject,
        folder_id: null,
        assignment_id: 'a0000000-0000-4000-8000-000000000002',
        kind: 'document',
        title: 'Tom opgave',
        content_json: '',
        content_text: '',
        created_at: '2023-08-14T09:00:00.000Z',
        updated_at: '2023-08-14T09:00:00.000Z',
        opened_at: null,
        main_note_id: 'text-a0000000-0000-4000-8000-000000000002',
      },
    ]);
    // The note that was there before is left as it was.
    expect(await driver.select('SELECT title, assignment_id FROM note WHERE id NOT LIKE ?', ['text-%'])).toEqual([
      { title: 'Noter om novellen', assignment_id: null },
    ]);
  });

  it('runs nothing on a database that is already current', async () => {
    const driver = await freshDatabaseAt(SCHEMA_VERSION);
    const batch = vi.spyOn(driver, 'batch');
    await migrate(driver);
    expect(batch).not.toHaveBeenCalled();
  });
});

describe('list indexes, made at every open', () => {
  const LIST_INDEX_NAMES = [
    'idx_assignment_main_note',
    'idx_assignment_subject_status',
    'idx_note_subject_counted',
    'idx_note_subject_created',
    'idx_note_subject_opened',
    'idx_note_updated_at',
  ];
  const indexNames = async (driver: DbDriver) =>
    (await schemaOf(driver)).filter((row) => row.type === 'index' && row.sql !== null).map((row) => row.name);

  it('adds the missing ones to a version-6 file and keeps its version at 6', async () => {
    const driver = await freshDatabaseAt(SCHEMA_VERSION);
    const before = await indexNames(driver);
    expect(before).toHaveLength(15);
    await open(driver);
    expect((await indexNames(driver)).filter((name) => !before.includes(name))).toEqual(LIST_INDEX_NAMES);
    expect(await readUserVersion(driver)).toBe(6);
  });

  it('writes nothing when they are all there, and migrating such a file runs no step', async () => {
    const driver = await open((await createEngineTestDriver()).driver);
    const batch = vi.spyOn(driver, 'batch');
    await open(driver);
    expect(batch).not.toHaveBeenCalled();
  });

  it('are what the home page\'s note lists, subject counts and the search\'s saved notes are planned with', async () => {
    const { driver } = await openFixture(5);
    await open(driver);
    const sent: Array<[string, readonly SqlValue[]]> = [];
    const select = driver.select.bind(driver);
    setDriverForTesting({ ...driver, select: (sql, params = []) => (sent.push([sql, params]), select(sql, params)) });
    try {
      const yearId = (await select<{ id: string }>('SELECT id FROM school_year'))[0].id;
      await listNotes({ yearId, order: 'opened', limit: 6 });
      await listNotes({ yearId, order: 'created', limit: 6 });
      await listSubjectsForYear(yearId);
      await readNotesSavedSince('2026-01-01T00:00:00.000Z');
    } finally {
      setDriverForTesting(null);
    }
    const plans = await Promise.all(
      sent.map(async ([sql, params]) =>
        (await select<{ detail: string }>(`EXPLAIN QUERY PLAN ${sql}`, params)).map((row) => row.detail).join('\n'),
      ),
    );
    expect(plans).toHaveLength(4);
    expect(plans[0]).toMatch(/COVERING INDEX idx_note_subject_opened/);
    expect(plans[1]).toMatch(/COVERING INDEX idx_note_subject_created/);
    for (const plan of plans.slice(0, 2)) {
      expect(plan).toMatch(/COVERING INDEX idx_assignment_main_note/);
      expect(plan).not.toMatch(/SCAN m\b/);
    }
    expect(plans[2]).toMatch(/COVERING INDEX idx_note_subject_counted/);
    expect(plans[2]).toMatch(/COVERING INDEX idx_assignment_subject_status/);
    expect(plans[3]).toMatch(/USING INDEX idx_note_updated_at/);
    expect(plans[3]).not.toMatch(/SCAN note\b/);
  });
});

describe('files the app must not change', () => {
  it.each([7, 9])('refuses a version-%i file as too new and leaves it alone', async (version) => {
    const driver = await databaseWithVersion(version);
    const failure = await migrate(driver).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(DatabaseTooNewError);
    expect(failure).toMatchObject({ name: 'DatabaseTooNewError', found: version, supported: 6 });
    expect((failure as Error).message).toBe(
      `Databasen er fra en nyere version af appen (skema ${version}, denne version kender op til 6).`,
    );
    expect(await schemaOf(driver)).toEqual([]);
    expect(await readUserVersion(driver)).toBe(version);
  });

  it('refuses a negative version with a clear message and leaves the file alone', async () => {
    const driver = await databaseWithVersion(-1);
    const failure = await migrate(driver).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(InvalidSchemaVersionError);
    expect((failure as Error).message).toMatch(/ugyldigt skemanummer \(-1\)/);
    expect(await schemaOf(driver)).toEqual([]);
  });
});

describe('a failing step', () => {
  it('rolls that step back with its version and keeps the steps before it', async () => {
    // A column that step 2 adds is already there, so its ALTER TABLE fails.
    const driver = await freshDatabaseAt(1);
    await driver.execute('ALTER TABLE assignment ADD COLUMN main_note_id TEXT');
    await expect(migrate(driver)).rejects.toThrow(/duplicate column name: main_note_id/);
    expect(await readUserVersion(driver)).toBe(1);
    const names = (await schemaOf(driver)).map((row) => row.name);
    expect(names).toContain('note');
    expect(names).not.toContain('assignment_link');
    expect(names).not.toContain('idx_note_assignment');
    expect((await driver.select<{ name: string }>('PRAGMA table_info(note)')).map((c) => c.name)).not.toContain(
      'assignment_id',
    );
  });
});

describe('constraints the data layer relies on', () => {
  it('refuses a cue card that belongs to neither a deck nor an assignment', async () => {
    const driver = await freshDatabaseAt(SCHEMA_VERSION);
    await expect(
      driver.execute("INSERT INTO cue_card (id, created_at, updated_at) VALUES ('c', 't', 't')"),
    ).rejects.toThrow(/CHECK constraint failed/);
  });

  it('refuses a tag that differs from another only in letter case', async () => {
    const driver = await freshDatabaseAt(SCHEMA_VERSION);
    await driver.execute("INSERT INTO tag (id, name) VALUES ('1', 'Eksamen')");
    await expect(driver.execute("INSERT INTO tag (id, name) VALUES ('2', 'eksamen')")).rejects.toThrow(
      /UNIQUE constraint failed: tag.name/,
    );
  });

  it('cascades a subject delete to its notes and clears the subject of its plan events', async () => {
    const { driver } = await openFixture(5);
    await migrate(driver);
    await driver.execute("DELETE FROM subject WHERE id = 's0000000-0000-4000-8000-000000000001'");
    expect(await driver.select('SELECT COUNT(*) AS n FROM note')).toEqual([{ n: 0 }]);
    expect(await driver.select('SELECT COUNT(*) AS n FROM cue_card')).toEqual([{ n: 0 }]);
    expect(await driver.select('SELECT subject_id FROM plan_event')).toEqual([{ subject_id: null }]);
  });
});
