// Assignments and the notes around them.
// Groups: lists and their order; creation with the main text; notes moved
// into and out of assignments; updateAssignment (known columns only, the
// main text's title, empty due dates); items and material links; delete.

import { describe, expect, it } from 'vitest';
import {
  ASSIGNMENT_MISSING_MESSAGE,
  countAssignmentContents,
  createAssignment,
  createMainText,
  deleteAssignment,
  getAssignment,
  linkNoteToAssignment,
  listAssignmentItems,
  listAssignmentTexts,
  listAssignments,
  makeAssignmentFromNote,
  markAssignmentOpened,
  moveNoteIntoAssignment,
  NOTE_NOT_CONVERTIBLE_MESSAGE,
  unlinkNoteFromAssignment,
  updateAssignment,
  type AssignmentPatch,
} from './assignments';
import { createFolder } from './folders';
import { createNote, getNote, renameNote, setNoteArchived } from './notes';
import { createSubject } from './subjects';
import { useTestDatabase } from './testing';
import { makeTree, recordChanges, setColumn } from './testTree';

const db = useTestDatabase();
const MISSING = '00000000-0000-4000-8000-000000000000';

async function mainTextOf(assignmentId: string) {
  return getNote((await getAssignment(assignmentId))!.main_note_id!);
}

describe('listAssignments', () => {
  it('dated first, earliest due first, then undated; filters and an integer limit', async () => {
    const a = await makeTree('A');
    const b = await makeTree('B');
    const late = await createAssignment({ subjectId: a.subjectId, title: 'Sen', dueDate: '2025-06-01' });
    const none = await createAssignment({ subjectId: a.subjectId, title: 'Uden' });
    const early = await createAssignment({ subjectId: b.subjectId, title: 'Tidlig', dueDate: '2025-01-01' });
    expect((await listAssignments()).map((x) => x.id)).toEqual([early, late, none]);
    expect((await listAssignments({ educationId: a.educationId })).map((x) => x.id)).toEqual([late, none]);
    expect((await listAssignments({ yearId: b.yearId })).map((x) => x.id)).toEqual([early]);
    expect((await listAssignments({ subjectId: a.subjectId, limit: 1.9 })).map((x) => x.id)).toEqual([late]);
    await updateAssignment(late, { status: 'done' });
    expect((await listAssignments({ status: 'active' })).map((x) => x.id)).toEqual([early, none]);
    expect(await listAssignments({ limit: 'x' as unknown as number })).toHaveLength(3);
  });
});

describe('creating', () => {
  it('makes the assignment with its main text in one batch', async () => {
    const { subjectId } = await makeTree();
    const changes = recordChanges();
    const id = await createAssignment({ subjectId, title: ' Essay ', description: ' Om ting ', kind: 'sheet', contentJson: '{"t":1}' });
    expect(changes).toHaveLength(1);
    expect(await getAssignment(id)).toMatchObject({ title: 'Essay', description: 'Om ting', status: 'active', due_date: null });
    expect(await mainTextOf(id)).toMatchObject({ kind: 'sheet', title: 'Essay', assignment_id: id, content_json: '{"t":1}' });
  });

  it('a blank title gives the main text its kind\'s default title', async () => {
    const { subjectId } = await makeTree();
    expect((await mainTextOf(await createAssignment({ subjectId, title: ' ' })))?.title).toBe('Unavngivet dokument');
  });

  it.each([[''], [null], [undefined]])('a due date of %j is stored as NULL', async (dueDate) => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'X', dueDate });
    expect((await getAssignment(id))?.due_date).toBeNull();
  });

  it('createMainText adds a new main text; a missing assignment writes nothing', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Opgave' });
    const noteId = await createMainText(id);
    expect((await getAssignment(id))?.main_note_id).toBe(noteId);
    const changes = recordChanges();
    await expect(createMainText(MISSING)).rejects.toThrow(ASSIGNMENT_MISSING_MESSAGE);
    expect(changes).toEqual([]);
  });

  it('makeAssignmentFromNote takes the note out of its folder; a note of an assignment is refused', async () => {
    const { subjectId } = await makeTree();
    const folder = await createFolder(subjectId, null, 'Mappe');
    const note = await createNote(subjectId, folder, 'document', 'Udkast');
    const id = await makeAssignmentFromNote(note);
    expect(await getAssignment(id)).toMatchObject({ title: 'Udkast', main_note_id: note, description: '', due_date: null });
    expect(await getNote(note)).toMatchObject({ assignment_id: id, folder_id: null });
    await expect(makeAssignmentFromNote(note)).rejects.toThrow(NOTE_NOT_CONVERTIBLE_MESSAGE);
    await expect(makeAssignmentFromNote(MISSING)).rejects.toThrow(NOTE_NOT_CONVERTIBLE_MESSAGE);
  });
});

describe('moveNoteIntoAssignment', () => {
  it('the main text of A moved into B: A loses it and it becomes B\'s own note, not its main text', async () => {
    const { subjectId } = await makeTree();
    const a = await createAssignment({ subjectId, title: 'A' });
    const b = await createAssignment({ subjectId, title: 'B' });
    const textOfA = (await getAssignment(a))!.main_note_id!;
    await moveNoteIntoAssignment(b, textOfA);
    expect((await getAssignment(a))?.main_note_id).toBeNull();
    expect((await getAssignment(b))?.main_note_id).not.toBe(textOfA);
    expect((await getNote(textOfA))?.assignment_id).toBe(b);
  });

  it('moves the note into the assignment\'s subject, out of its folder and its material link', async () => {
    const { yearId, subjectId } = await makeTree();
    const fysik = await createSubject(yearId, 'Fysik', 'mint', 'atom');
    const note = await createNote(fysik, await createFolder(fysik, null, 'Mappe'), 'note', 'N');
    const a = await createAssignment({ subjectId, title: 'A' });
    await linkNoteToAssignment(a, note);
    await moveNoteIntoAssignment(a, note);
    expect(await getNote(note)).toMatchObject({ subject_id: subjectId, folder_id: null, assignment_id: a });
    expect((await listAssignmentItems(a)).filter((item) => item.linked)).toEqual([]);
    await expect(moveNoteIntoAssignment(MISSING, note)).rejects.toThrow(ASSIGNMENT_MISSING_MESSAGE);
  });
});

describe('updateAssignment', () => {
  it('renames the main text while it still carries the old title, and touches it on an unchanged title', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Gammel' });
    const noteId = (await getAssignment(id))!.main_note_id!;
    await setColumn(db(), 'note', noteId, 'updated_at', '2020-01-01T00:00:00.000Z');
    await updateAssignment(id, { title: 'Gammel' });
    expect((await getNote(noteId))?.updated_at).not.toBe('2020-01-01T00:00:00.000Z');
    await updateAssignment(id, { title: 'Ny' });
    expect((await getNote(noteId))?.title).toBe('Ny');
    await renameNote(noteId, 'Eget navn');
    await updateAssignment(id, { title: 'Nyere' });
    expect((await getNote(noteId))?.title).toBe('Eget navn');
  });

  it.each<[string, AssignmentPatch, string | null]>([
    ['an empty due date clears it', { due_date: '' }, null],
    ['null clears it', { due_date: null }, null],
    ['a date is stored', { due_date: '2025-03-04' }, '2025-03-04'],
  ])('%s', async (_, patch, stored) => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'X', dueDate: '2025-01-01' });
    await updateAssignment(id, patch);
    expect((await getAssignment(id))?.due_date).toBe(stored);
  });

  it.each<[string, Record<string, unknown>]>([
    ['an unknown key', { "status = 'done', title": 'x' }],
    ['a column that is not the patch\'s to set', { main_note_id: null }],
    ['an empty patch', {}],
  ])('ignores %s; with nothing known it writes nothing', async (_, patch) => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'X' });
    const before = await getAssignment(id);
    const changes = recordChanges();
    await updateAssignment(id, patch as AssignmentPatch);
    expect(changes).toEqual([]);
    expect(await getAssignment(id)).toEqual(before);
  });

  it('markAssignmentOpened publishes only the assignment\'s content name', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'X' });
    const changes = recordChanges();
    await markAssignmentOpened(id);
    expect(changes).toEqual([['assignment.content']]);
  });
});

describe('items and material', () => {
  it('own notes not archived in creation order, then material in link order, archived included', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Opgave' });
    const mainText = (await getAssignment(id))!.main_note_id!;
    const part = await createNote(subjectId, null, 'sheet', 'Data', id);
    await setColumn(db(), 'note', part, 'created_at', '2999-01-01T00:00:00.000Z');
    await setNoteArchived(await createNote(subjectId, null, 'note', 'Gemt', id), true);
    const m1 = await createNote(subjectId, null, 'note', 'M1');
    const m2 = await createNote(subjectId, null, 'note', 'M2');
    await linkNoteToAssignment(id, m2);
    await db().execute("UPDATE assignment_link SET created_at = '2000-01-01T00:00:00.000Z'");
    await linkNoteToAssignment(id, m1);
    await setNoteArchived(m1, true);
    const items = await listAssignmentItems(id);
    expect(items.map((item) => [item.id, item.linked])).toEqual([[mainText, 0], [part, 0], [m2, 1], [m1, 1]]);
    expect(await countAssignmentContents(id)).toEqual({ items: 3, others: 2 });
  });

  it('counts the other contents apart from the main text, also once the main text is gone', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Opgave' });
    expect(await countAssignmentContents(id)).toEqual({ items: 1, others: 0 });
    await createNote(subjectId, null, 'sheet', 'Data', id);
    expect(await countAssignmentContents(id)).toEqual({ items: 2, others: 1 });
    await db().execute('UPDATE assignment SET main_note_id = NULL WHERE id = ?', [id]);
    expect(await countAssignmentContents(id)).toEqual({ items: 2, others: 2 });
    expect(await countAssignmentContents(MISSING)).toEqual({ items: 0, others: 0 });
  });

  it('lists the rich texts it owns for their citations: no sheets, nothing archived, nothing linked', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Opgave' });
    const mainText = (await getAssignment(id))!.main_note_id!;
    const idea = await createNote(subjectId, null, 'note', 'Idé', id);
    await createNote(subjectId, null, 'sheet', 'Data', id);
    await setNoteArchived(await createNote(subjectId, null, 'document', 'Gemt', id), true);
    await linkNoteToAssignment(id, await createNote(subjectId, null, 'note', 'Materiale'));
    const texts = await listAssignmentTexts(id);
    expect(texts.map((text) => text.id).sort()).toEqual([mainText, idea].sort());
  });

  it('links nothing for the assignment\'s own note or a missing one; unlinks', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Opgave' });
    await linkNoteToAssignment(id, (await getAssignment(id))!.main_note_id!);
    await linkNoteToAssignment(id, MISSING);
    expect(await db().select('SELECT * FROM assignment_link')).toEqual([]);
    const material = await createNote(subjectId, null, 'note', 'M');
    await linkNoteToAssignment(id, material);
    await unlinkNoteFromAssignment(id, material);
    expect(await db().select('SELECT * FROM assignment_link')).toEqual([]);
  });

  it('deleting an assignment removes the notes it owns but keeps its material', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Opgave' });
    const material = await createNote(subjectId, null, 'note', 'M');
    await linkNoteToAssignment(id, material);
    await deleteAssignment(id);
    expect(await db().select('SELECT id FROM note')).toEqual([{ id: material }]);
  });
});
