// The place model.
// Groups: the owner table of files; notes' topics; what is left out; broken
// folder chains.

import { describe, expect, it } from 'vitest';
import { createAssignment } from './assignments';
import type { DbDriver } from './driver';
import { createFolder } from './folders';
import { createNote, setNoteArchived } from './notes';
import { listFilesWithPlace, listNotesWithPlace } from './places';
import { useTestDatabase } from './testing';
import { makeTree } from './testTree';

const db = useTestDatabase();

let stamp = 0;
async function storeFile(driver: DbDriver, ownerType: string, ownerId: string, fileName: string): Promise<string> {
  stamp += 1;
  const id = `file-${stamp}`;
  await driver.execute(
    'INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    [id, ownerType, ownerId, fileName, 'application/pdf', 100, `${id}-${fileName}`, `2026-12-01T10:00:${String(stamp).padStart(2, '0')}.000Z`],
  );
  return id;
}

describe('listFilesWithPlace', () => {
  it('places each owner type as its table says, newest first', async () => {
    const { subjectId } = await makeTree();
    const chapter = await createFolder(subjectId, null, 'Kapitel 4');
    const notesFolder = await createFolder(subjectId, chapter, 'Noter');
    const deeper = await createFolder(subjectId, notesFolder, 'Billeder');
    const note = await createNote(subjectId, notesFolder, 'note', 'Romantikken');
    const assignment = await createAssignment({ subjectId, title: 'Novelleanalyse' });
    const part = await createNote(subjectId, null, 'document', 'Indledning', assignment);
    await storeFile(db(), 'note', note, 'note.pdf');
    await storeFile(db(), 'note', part, 'del.pdf');
    await storeFile(db(), 'assignment', assignment, 'opgave.pdf');
    await storeFile(db(), 'folder', deeper, 'mappe.pdf');
    await storeFile(db(), 'subject', subjectId, 'fag.pdf');

    const rows = (await listFilesWithPlace()).map((file) => ({
      name: file.file_name, topic: file.place.topic, where: file.place.where, note: file.noteId, assignment: file.assignmentId,
    }));
    expect(rows).toEqual([
      { name: 'fag.pdf', topic: 'Generelt', where: '', note: null, assignment: null },
      { name: 'mappe.pdf', topic: 'Kapitel 4', where: 'Billeder', note: null, assignment: null },
      { name: 'opgave.pdf', topic: 'Novelleanalyse', where: 'Novelleanalyse', note: null, assignment },
      { name: 'del.pdf', topic: 'Novelleanalyse', where: 'Indledning', note: part, assignment },
      { name: 'note.pdf', topic: 'Kapitel 4', where: 'Romantikken', note, assignment: null },
    ]);
    expect((await listFilesWithPlace())[0].place).toMatchObject({ subjectName: 'Dansk', subjectColor: 'sky', yearName: '1.g' });
  });

  it('leaves out files whose owner or subject is gone', async () => {
    await makeTree();
    await storeFile(db(), 'note', 'no-such-note', 'a.pdf');
    await storeFile(db(), 'folder', 'no-such-folder', 'b.pdf');
    await storeFile(db(), 'assignment', 'no-such-assignment', 'c.pdf');
    await storeFile(db(), 'subject', 'no-such-subject', 'd.pdf');
    await storeFile(db(), 'elsewhere', 'x', 'e.pdf');
    expect(await listFilesWithPlace()).toEqual([]);
  });

  it('ends the walk up a folder chain that loops, within 50 steps', async () => {
    const { subjectId } = await makeTree();
    const a = await createFolder(subjectId, null, 'A');
    const b = await createFolder(subjectId, a, 'B');
    await db().execute('UPDATE folder SET parent_id = ? WHERE id = ?', [b, a]);
    await storeFile(db(), 'folder', b, 'løkke.pdf');
    const [file] = await listFilesWithPlace();
    expect(file.place.where).toBe('B');
    expect(['A', 'B']).toContain(file.place.topic);
  });
});

describe('listNotesWithPlace', () => {
  it('gives archived notes and assignment parts their topic, and a loose note "Generelt"', async () => {
    const { subjectId } = await makeTree();
    const top = await createFolder(subjectId, null, 'Lyrik');
    const inner = await createFolder(subjectId, top, 'Digte');
    const deep = await createNote(subjectId, inner, 'note', 'Sonetten');
    await setNoteArchived(deep, true);
    const assignment = await createAssignment({ subjectId, title: 'Essay' });
    await createNote(subjectId, null, 'note', 'Disposition', assignment);
    await createNote(subjectId, null, 'note', 'Løs');
    const byTitle = new Map((await listNotesWithPlace()).map((note) => [note.title, note]));
    expect(byTitle.get('Sonetten')?.place).toMatchObject({ topic: 'Lyrik', where: 'Sonetten' });
    expect(byTitle.get('Sonetten')?.archived_at).not.toBeNull();
    expect(byTitle.get('Disposition')?.place.topic).toBe('Essay');
    expect(byTitle.get('Løs')?.place.topic).toBe('Generelt');
  });
});
