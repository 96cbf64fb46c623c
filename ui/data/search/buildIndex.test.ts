// Keeping the index current. Groups: changes that leave an item's version
// alone (a renamed subject, a new tag) and deletions; a save while a build
// runs; concurrent searches; a failing build.

import { beforeEach, describe, expect, it } from 'vitest';
import { writeBatch } from '../db';
import { setDriverForTesting, type DbDriver } from '../driver';
import { createFolder, renameFolder } from '../folders';
import { createNote, deleteNote, getNote, renameNote, saveNoteContent } from '../notes';
import { updateSubject } from '../subjects';
import { addTagToNote } from '../tags';
import { createTerm, updateTerm } from '../terms';
import { useTestDatabase } from '../testing';
import { makeTree, setColumn } from '../testTree';
import { ensureIndex, resetSearchIndexForTesting } from './buildIndex';
import { searchAll } from './search';

const db = useTestDatabase();
beforeEach(() => resetSearchIndexForTesting());

async function ids(queryText: string): Promise<string[]> {
  return (await searchAll(queryText)).map((result) => result.doc.id);
}

interface Fixture {
  subjectId: string;
  folder: string;
  note: string;
  term: string;
  file: string;
}

/** A note in a folder, a term and a file without text yet, in subject Kemi. */
async function makeFixture(): Promise<Fixture> {
  const { subjectId } = await makeTree('STX', '1.G', 'Kemi');
  const folder = await createFolder(subjectId, null, 'Teori');
  const note = await createNote(subjectId, folder, 'note', 'Titrering');
  const term = await createTerm({ subject_id: subjectId, name: 'Enzym' });
  const file = 'file-1';
  await writeBatch([
    'INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    [file, 'subject', subjectId, 'kompendium.pdf', 'application/pdf', 10, 'file-1.pdf', '2026-01-01T00:00:00.000Z'],
  ]);
  return { subjectId, folder, note, term, file };
}

/** The test database behind a driver whose reads are counted and can be held back. */
function watchedDriver() {
  const inner = db();
  const selects: string[] = [];
  const rowCounts: number[] = [];
  let hold: Promise<void> | null = null;
  let release = () => {};
  let started = () => {};
  const driver: DbDriver = {
    ...inner,
    kind: inner.kind,
    execute: inner.execute.bind(inner),
    batch: inner.batch.bind(inner),
    location: inner.location.bind(inner),
    // A held read has run, so a write made while it is held comes after it.
    async select(sql, params) {
      selects.push(sql);
      const rows = await inner.select(sql, params);
      rowCounts.push(rows.length);
      started();
      if (hold) await hold;
      return rows as never;
    },
  };
  setDriverForTesting(driver);
  return {
    selects,
    /** The number of rows each read answered, in the order of `selects`. */
    rowCounts,
    /** Holds every read back; answers a promise that settles once a read has started. */
    holdReads(): Promise<void> {
      hold = new Promise((resolve) => (release = resolve));
      return new Promise((resolve) => (started = resolve));
    },
    releaseReads() {
      hold = null;
      started = () => {};
      release();
    },
  };
}

describe('changes the item versions do not show', () => {
  it('finds notes under their subject’s new name although the notes did not change', async () => {
    const { subjectId } = await makeTree('STX', '1.G', 'Kemi');
    const note = await createNote(subjectId, null, 'note', 'Titrering');
    const before = (await getNote(note))?.updated_at;
    expect(await ids('naturfag')).toEqual([]);

    await updateSubject(subjectId, { name: 'Naturfag' });
    expect(await ids('naturfag')).toEqual([note]);
    expect(await ids('kemi')).toEqual([]);
    expect((await getNote(note))?.updated_at).toBe(before);
  });

  it('sees a content save and forgets a deleted note', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'Noter');
    expect(await ids('fotosyntese')).toEqual([]);
    await saveNoteContent(note, '{}', 'Fotosyntese i planter');
    expect(await ids('fotosyntese')).toEqual([note]);
    await deleteNote(note);
    expect(await ids('fotosyntese')).toEqual([]);
    expect(await ids('noter')).toEqual([]);
  });

  it('drops a word from the prefix list when its last document loses it', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'Noter');
    await saveNoteContent(note, '{}', 'elektrolyse');
    expect(await ids('elektro')).toEqual([note]);
    await saveNoteContent(note, '{}', 'destillation');
    expect(await ids('elektro')).toEqual([]);
    expect(await ids('destil')).toEqual([note]);
  });
});

describe('a build under way', () => {
  it('shows a save made during a build in the next search', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'Noter');
    expect(await ids('fotosyntese')).toEqual([]);
    await createNote(subjectId, null, 'note', 'Andet');
    const driver = watchedDriver();
    const reading = driver.holdReads();
    const first = searchAll('fotosyntese');
    await reading;
    await saveNoteContent(note, '{}', 'Fotosyntese i planter');
    driver.releaseReads();
    await first;
    expect(await ids('fotosyntese')).toEqual([note]);
  });

  it('lets two concurrent searches share one build', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'Fotosyntese');
    const driver = watchedDriver();
    const [a, b] = await Promise.all([searchAll('fotosyntese'), searchAll('foto')]);
    expect(a.map((result) => result.doc.id)).toEqual([note]);
    expect(b.map((result) => result.doc.id)).toEqual([note]);
    expect(driver.selects.filter((sql) => sql.includes('FROM folder'))).toHaveLength(1);
    // nothing changed since: no further build
    await searchAll('fotosyntese');
    expect(driver.selects.filter((sql) => sql.includes('FROM folder'))).toHaveLength(1);
  });

  it('reads the body of a renamed note only', async () => {
    const { subjectId } = await makeTree();
    await createNote(subjectId, null, 'note', 'Et');
    const second = await createNote(subjectId, null, 'note', 'To');
    await searchAll('noget');
    const driver = watchedDriver();
    await renameNote(second, 'Tre');
    await ensureIndex();
    // the build's reads; the search then reads its results' texts for the snippets
    const bodyReads = driver.selects.filter((sql) => sql.includes('content_text'));
    expect(await ids('tre')).toEqual([second]);
    expect(bodyReads).toHaveLength(1);
    expect(bodyReads[0]).toContain('IN (?)');
  });

  it('after content saves reads only the notes saved since the last build', async () => {
    const { subjectId } = await makeTree();
    const first = await createNote(subjectId, null, 'note', 'Et');
    const second = await createNote(subjectId, null, 'note', 'To');
    // saved long ago, so not within the look-back for late clocks
    await setColumn(db(), 'note', first, 'updated_at', '2025-01-01T00:00:00.000Z');
    await searchAll('noget');
    const driver = watchedDriver();
    await saveNoteContent(second, '{}', 'ny tekst');
    await ensureIndex();
    // no full build: the names and places were not read again
    expect(driver.selects.some((sql) => sql.includes('FROM folder'))).toBe(false);
    expect(driver.rowCounts).toEqual([1]);
    expect(await ids('tekst')).toEqual([second]);
  });
});

describe('reading again only what a change can have touched', () => {
  const READS: Record<string, string> = {
    items: 'UNION ALL',
    places: 'FROM subject s JOIN',
    files: 'FROM attachment a',
    terms: 'FROM term t',
    folders: 'FROM folder ORDER BY',
    tags: 'FROM note_tag nt',
  };
  const readsOf = (selects: string[]) =>
    Object.entries(READS)
      .filter(([, marker]) => selects.some((sql) => sql.includes(marker)))
      .map(([name]) => name);

  it.each([
    ['a new tag', ['tags'], async (t: Fixture) => addTagToNote(t.note, 'eksamen'), 'eksamen', 'note'],
    ['a changed term', ['terms'], async (t: Fixture) => updateTerm(t.term, { name: 'Katalysator' }), 'katalysator', 'term'],
    ['extracted file text', ['files'], async (t: Fixture) => writeBatch([
      "INSERT INTO attachment_text (attachment_id, text, status, updated_at) VALUES (?, 'Spektroskopi', 'ok', ?)",
      [t.file, '2026-02-01T00:00:00.000Z'],
    ]), 'spektroskopi', 'file'],
    ['a renamed folder', ['files', 'folders'], async (t: Fixture) => renameFolder(t.folder, 'Forsøg'), 'forsøg', 'note'],
    ['a renamed subject', ['places', 'files', 'terms'], async (t: Fixture) => updateSubject(t.subjectId, { name: 'Naturfag' }), 'naturfag', 'note'],
    ['a new note', ['items', 'files'], async (t: Fixture) => createNote(t.subjectId, null, 'note', 'Redoxreaktioner'), 'redoxreaktioner', 'note'],
  ])('after %s reads %j', async (_, reads, change, queryText, type) => {
    const fixture = await makeFixture();
    await searchAll('noget');
    const driver = watchedDriver();
    await change(fixture);
    const found = await searchAll(queryText);
    expect(found.map((result) => result.doc.type)).toContain(type);
    expect(readsOf(driver.selects)).toEqual(reads);
  });

  it('keeps a content save’s version, so a later tag does not read the note again', async () => {
    const fixture = await makeFixture();
    await searchAll('noget');
    await saveNoteContent(fixture.note, '{}', 'Fotosyntese');
    expect(await ids('fotosyntese')).toEqual([fixture.note]);
    const driver = watchedDriver();
    await addTagToNote(fixture.note, 'eksamen');
    await ensureIndex();
    expect(driver.selects.some((sql) => sql.includes('content_text'))).toBe(false);
    expect(await ids('eksamen')).toEqual([fixture.note]);
    expect(await ids('fotosyntese')).toEqual([fixture.note]);
  });
});

describe('content saves with unusual times', () => {
  it.each([
    ['in the same millisecond as the last', 0],
    ['by a clock one minute behind', -60_000],
  ])('finds the text of a save stamped %s', async (_, offset) => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'Noter');
    await saveNoteContent(note, '{}', 'alfa');
    const stamp = '2026-05-01T10:00:00.000Z';
    await setColumn(db(), 'note', note, 'updated_at', stamp);
    expect(await ids('alfa')).toEqual([note]);

    await saveNoteContent(note, '{}', 'beta');
    await setColumn(db(), 'note', note, 'updated_at', new Date(Date.parse(stamp) + offset).toISOString());
    expect(await ids('beta')).toEqual([note]);
    expect(await ids('alfa')).toEqual([]);
  });
});

describe('a failing build', () => {
  it('rejects the search and builds again at the next one', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'Fotosyntese');
    const inner = db();
    let fail = true;
    setDriverForTesting({
      ...inner,
      kind: inner.kind,
      execute: inner.execute.bind(inner),
      batch: inner.batch.bind(inner),
      location: inner.location.bind(inner),
      select: (sql, params) => (fail ? Promise.reject(new Error('disk I/O error')) : inner.select(sql, params)),
    });
    await expect(searchAll('fotosyntese')).rejects.toThrow('disk I/O error');
    fail = false;
    expect(await ids('fotosyntese')).toEqual([note]);
  });
});

describe('a long build', () => {
  it('gives the page its turn while it tokenises', async () => {
    const { subjectId } = await makeTree();
    const words = Array.from({ length: 3000 }, (_, i) => `ord${i % 997}x`).join(' ');
    for (let i = 0; i < 150; i++) await saveNoteContent(await createNote(subjectId, null, 'note', `Note ${i + 100}`), '{}', words);
    let done = false;
    let ranDuringBuild = false;
    setTimeout(() => {
      ranDuringBuild = !done;
    }, 0);
    await searchAll('ord5x');
    done = true;
    expect(ranDuringBuild).toBe(true);
  });
});
