// Notes, and the links that look from a note outwards.
// Groups: creation and titles; the lists with their filters and order; moves
// (other subject, folder of another subject, an assignment's main text);
// content saves and what they publish; backlinks and assignments of a note.

import { describe, expect, it } from 'vitest';
import { createAssignment, getAssignment, linkNoteToAssignment } from './assignments';
import { createFolder, FOLDER_OF_OTHER_SUBJECT_MESSAGE } from './folders';
import { listBacklinks, listNoteAssignments } from './noteLinks';
import {
  createNote,
  deleteNote,
  getNote,
  listArchivedNotes,
  listNotes,
  listNotesInFolder,
  markNoteOpened,
  moveNote,
  NOTE_TOO_LARGE_MESSAGE,
  jsonStringBytes,
  renameNote,
  saveNoteContent,
  setNoteArchived,
} from './notes';
import { createSubject, setSubjectArchived } from './subjects';
import { useTestDatabase } from './testing';
import { makeTree, recordChanges, setColumn } from './testTree';

const db = useTestDatabase();

describe('creating and naming', () => {
  it.each([
    ['sheet', '   ', 'Unavngivet ark'],
    ['presentation', '', 'Unavngivet præsentation'],
    ['document', ' Rapport ', 'Rapport'],
    ['hologram', '', 'Unavngivet note'],
  ])('a %s titled %j is stored as %j', async (kind, title, stored) => {
    const { subjectId } = await makeTree();
    const note = await getNote(await createNote(subjectId, null, kind, title));
    expect(note).toMatchObject({ kind, title: stored, content_json: '' });
    expect(note?.opened_at).toBe(note?.created_at);
    expect(note?.updated_at).toBe(note?.created_at);
  });

  it('renaming to a blank title gives the plain note title whatever the kind', async () => {
    const { subjectId } = await makeTree();
    const id = await createNote(subjectId, null, 'sheet', '');
    await renameNote(id, '  ');
    expect((await getNote(id))?.title).toBe('Unavngivet note');
  });

  it('a note of an assignment never lies in a folder', async () => {
    const { subjectId } = await makeTree();
    const folder = await createFolder(subjectId, null, 'Mappe');
    const assignment = await createAssignment({ subjectId, title: 'Opgave' });
    const id = await createNote(subjectId, folder, 'note', 'Del', assignment);
    expect(await getNote(id)).toMatchObject({ folder_id: null, assignment_id: assignment });
  });

  it('refuses a folder of another subject', async () => {
    const { yearId, subjectId } = await makeTree();
    const folder = await createFolder(await createSubject(yearId, 'Fysik', 'mint', 'atom'), null, 'Fremmed');
    await expect(createNote(subjectId, folder, 'note', 'N')).rejects.toThrow(FOLDER_OF_OTHER_SUBJECT_MESSAGE);
  });
});

describe('lists', () => {
  it('listNotes: order "opened" skips notes never opened; a limit is rounded down', async () => {
    const { subjectId } = await makeTree();
    const ids: string[] = [];
    for (let i = 0; i < 7; i++) {
      const id = await createNote(subjectId, null, 'note', `N${i}`);
      await setColumn(db(), 'note', id, 'updated_at', `2024-01-0${i + 1}T00:00:00.000Z`);
      ids.push(id);
    }
    await setColumn(db(), 'note', ids[0], 'opened_at', null);
    expect((await listNotes({ limit: 5.7 })).map((n) => n.title)).toEqual(['N6', 'N5', 'N4', 'N3', 'N2']);
    expect((await listNotes({ order: 'opened' })).map((n) => n.id)).not.toContain(ids[0]);
    expect(await listNotes({ limit: 0 })).toHaveLength(7);
  });

  it.each([Number.NaN, -3, Infinity, '5; DROP TABLE note' as unknown as number])('a limit of %s adds no LIMIT text', async (limit) => {
    const { subjectId } = await makeTree();
    await createNote(subjectId, null, 'note', 'N');
    expect(await listNotes({ limit })).toHaveLength(1);
  });

  it('filters by year, education and subject and leaves out archived notes and subjects', async () => {
    const a = await makeTree('A');
    const b = await makeTree('B');
    const inA = await createNote(a.subjectId, null, 'note', 'a');
    await createNote(b.subjectId, null, 'note', 'b');
    await setNoteArchived(await createNote(a.subjectId, null, 'note', 'arkiv'), true);
    const hidden = await createSubject(a.yearId, 'Skjult', 'sky', 'book');
    await createNote(hidden, null, 'note', 'skjult');
    await setSubjectArchived(hidden, true);
    for (const filter of [{ yearId: a.yearId }, { educationId: a.educationId }, { subjectId: a.subjectId }]) {
      expect((await listNotes(filter)).map((n) => n.id)).toEqual([inA]);
    }
  });

  it('an assignment\'s main text is in no list of notes, its other parts only in listNotes', async () => {
    const { subjectId } = await makeTree();
    const assignment = await createAssignment({ subjectId, title: 'Opgave' });
    const part = await createNote(subjectId, null, 'document', 'Bilag', assignment);
    expect((await listNotes()).map((n) => n.id)).toEqual([part]);
    expect((await listNotes())[0].assignment_title).toBe('Opgave');
    expect(await listNotesInFolder(subjectId, null)).toEqual([]);
  });

  it('listNotesInFolder tells the top level from a folder', async () => {
    const { subjectId } = await makeTree();
    const folder = await createFolder(subjectId, null, 'Mappe');
    const top = await createNote(subjectId, null, 'note', 'top');
    const inside = await createNote(subjectId, folder, 'note', 'inde');
    expect((await listNotesInFolder(subjectId, null)).map((n) => n.id)).toEqual([top]);
    expect((await listNotesInFolder(subjectId, folder)).map((n) => n.id)).toEqual([inside]);
  });

  it('the archive lists archived notes, latest archived first', async () => {
    const { subjectId } = await makeTree();
    const first = await createNote(subjectId, null, 'note', '1');
    const second = await createNote(subjectId, null, 'note', '2');
    await setNoteArchived(first, true);
    await setNoteArchived(second, true);
    await setColumn(db(), 'note', first, 'archived_at', '2030-01-01T00:00:00.000Z');
    expect((await listArchivedNotes()).map((n) => n.id)).toEqual([first, second]);
    await setNoteArchived(first, false);
    expect((await getNote(first))?.archived_at).toBeNull();
  });
});

describe('moveNote', () => {
  it('moves to another subject and folder and out of its assignment', async () => {
    const { yearId, subjectId } = await makeTree();
    const fysik = await createSubject(yearId, 'Fysik', 'mint', 'atom');
    const folder = await createFolder(fysik, null, 'Forsøg');
    const assignment = await createAssignment({ subjectId, title: 'Opgave' });
    const part = await createNote(subjectId, null, 'sheet', 'Data', assignment);
    await moveNote(part, fysik, folder);
    expect(await getNote(part)).toMatchObject({ subject_id: fysik, folder_id: folder, assignment_id: null });
  });

  it('refuses a folder of another subject than the target and writes nothing', async () => {
    const { yearId, subjectId } = await makeTree();
    const fysik = await createSubject(yearId, 'Fysik', 'mint', 'atom');
    const folderOfFysik = await createFolder(fysik, null, 'Forsøg');
    const note = await createNote(subjectId, null, 'note', 'N');
    const changes = recordChanges();
    await expect(moveNote(note, subjectId, folderOfFysik)).rejects.toThrow(FOLDER_OF_OTHER_SUBJECT_MESSAGE);
    expect(changes).toEqual([]);
    expect((await getNote(note))?.folder_id).toBeNull();
  });

  it('moving an assignment\'s main text out clears the pointer, so the note shows in the lists', async () => {
    const { subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Opgave' });
    const mainText = (await getAssignment(assignmentId))!.main_note_id!;
    await moveNote(mainText, subjectId, null);
    expect((await getAssignment(assignmentId))?.main_note_id).toBeNull();
    expect((await listNotes()).map((n) => n.id)).toEqual([mainText]);
    expect((await listNotesInFolder(subjectId, null)).map((n) => n.id)).toEqual([mainText]);
  });
});

describe('content saves', () => {
  it.each([
    ['refuses a note whose document and text take more than the channel carries', 'æ'.repeat(17_000_000), true],
    ['stores a long note that fits', 'a'.repeat(10_000_000), false],
  ])('saveNoteContent %s', async (_case, text, refused) => {
    const { subjectId } = await makeTree();
    const id = await createNote(subjectId, null, 'note', 'Lang');
    await saveNoteContent(id, '{"type":"doc"}', 'før');
    const saving = saveNoteContent(id, JSON.stringify({ type: 'doc', text }), text);
    if (refused) {
      await expect(saving).rejects.toThrow(NOTE_TOO_LARGE_MESSAGE);
      expect((await getNote(id))?.content_text).toBe('før');
    } else {
      await saving;
      expect((await getNote(id))?.content_text?.length).toBe(10_000_000);
    }
  });

  it.each([
    ['', 2],
    ['a~', 4],
    ['"\\', 6],
    ['\b\t\n\f\r', 12],
    ['\u0000\u001f', 14],
    ['\u007f', 3],
    ['æ', 4],
    ['€\u2028', 8],
    ['😀', 6],
    ['\ud800x\udc00', 15],
    ['\ud83d', 8],
    ['a😀😀é', 13],
  ])('jsonStringBytes of %j is %i, the UTF-8 size of its JSON string, counted whole or a character at a time', async (text, bytes) => {
    expect(new TextEncoder().encode(JSON.stringify(text)).length).toBe(bytes);
    expect(await jsonStringBytes(text)).toBe(bytes);
    // A slice that ends inside a surrogate pair keeps the pair whole.
    expect(await jsonStringBytes(text, 1)).toBe(bytes);
  });

  it('saveNoteContent and markNoteOpened publish only note.content; a rename publishes note', async () => {
    const { subjectId } = await makeTree();
    const id = await createNote(subjectId, null, 'note', 'N');
    await setColumn(db(), 'note', id, 'updated_at', '2020-01-01T00:00:00.000Z');
    const changes = recordChanges();
    await markNoteOpened(id);
    expect((await getNote(id))?.updated_at).toBe('2020-01-01T00:00:00.000Z');
    await saveNoteContent(id, '{"type":"doc"}', 'tekst');
    await renameNote(id, 'Ny');
    expect(changes).toEqual([['note.content'], ['note.content'], ['note']]);
    expect(await getNote(id)).toMatchObject({ content_json: '{"type":"doc"}', content_text: 'tekst' });
  });

  it('deleting the main text of an assignment lets the assignment go on without it', async () => {
    const { subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Opgave' });
    await deleteNote((await getAssignment(assignmentId))!.main_note_id!);
    expect((await getAssignment(assignmentId))?.main_note_id).toBeNull();
  });
});

describe('links from a note', () => {
  const link = (id: string) => JSON.stringify({ type: 'doc', content: [{ type: 'noteLink', attrs: { note: id } }] });

  it('listBacklinks finds the notes linking to it, not the note itself', async () => {
    const { subjectId } = await makeTree();
    const target = await createNote(subjectId, null, 'note', 'Mål');
    const linking = await createNote(subjectId, null, 'note', 'Henviser');
    await createNote(subjectId, null, 'note', 'Andet');
    await saveNoteContent(linking, link(target), '');
    await saveNoteContent(target, link(target), '');
    expect((await listBacklinks(target)).map((n) => n.id)).toEqual([linking]);
  });

  it('listNoteAssignments lists owning and linking assignments by Danish title', async () => {
    const { subjectId } = await makeTree();
    const owner = await createAssignment({ subjectId, title: 'Øvelse' });
    const note = await createNote(subjectId, null, 'note', 'Del', owner);
    const linker = await createAssignment({ subjectId, title: 'Aflevering 10' });
    const linker2 = await createAssignment({ subjectId, title: 'Aflevering 2' });
    await createAssignment({ subjectId, title: 'Urørt' });
    await linkNoteToAssignment(linker, note);
    await linkNoteToAssignment(linker2, note);
    expect((await listNoteAssignments(note)).map((a) => a.title)).toEqual(['Aflevering 2', 'Aflevering 10', 'Øvelse']);
  });
});
