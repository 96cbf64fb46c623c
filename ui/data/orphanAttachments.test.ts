// The clean-up of attachments whose owner is gone.
// Groups: which rows are orphans; bytes removed before rows, failures
// ignored; nothing removed while no file store is installed.

import { afterEach, describe, expect, it } from 'vitest';
import { createAssignment, deleteAssignment } from './assignments';
import { createFolder, deleteFolder } from './folders';
import { createNote, deleteNote } from './notes';
import { cleanupOrphanAttachments, setOrphanFileRemover, type AttachmentRow } from './orphanAttachments';
import { deleteSubject } from './subjects';
import { useTestDatabase } from './testing';
import { makeTree, recordChanges } from './testTree';

const db = useTestDatabase();

async function attach(ownerType: string, ownerId: string, name: string): Promise<void> {
  await db().execute(
    `INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at)
      VALUES (?, ?, ?, ?, 'text/plain', 1, ?, '2024-01-01T00:00:00.000Z')`,
    [name, ownerType, ownerId, name, `${name}-fil.txt`],
  );
  await db().execute("INSERT INTO attachment_text (attachment_id, updated_at) VALUES (?, '2024-01-01T00:00:00.000Z')", [name]);
}

async function remaining(): Promise<string[]> {
  return (await db().select<{ id: string }>('SELECT id FROM attachment ORDER BY id')).map((row) => row.id);
}

afterEach(() => setOrphanFileRemover(null));

describe('cleanupOrphanAttachments', () => {
  it.each([
    ['note', (t: { subjectId: string }) => createNote(t.subjectId, null, 'note', 'N'), deleteNote],
    ['assignment', (t: { subjectId: string }) => createAssignment({ subjectId: t.subjectId, title: 'O' }), deleteAssignment],
    ['folder', (t: { subjectId: string }) => createFolder(t.subjectId, null, 'M'), deleteFolder],
  ] as const)('deleting a %s removes its files and their texts, and keeps the others', async (ownerType, create, remove) => {
    const tree = await makeTree();
    const gone = await create(tree);
    const kept = await create(tree);
    await attach(ownerType, gone, 'a-gone');
    await attach(ownerType, kept, 'b-kept');
    await attach('subject', tree.subjectId, 'c-subject');
    await attach('calendar', 'nobody', 'd-unknown-type');
    const removed: string[] = [];
    setOrphanFileRemover(async (row: AttachmentRow) => void removed.push(row.storage_path));

    await remove(gone);

    expect(removed).toEqual(['a-gone-fil.txt']);
    expect(await remaining()).toEqual(['b-kept', 'c-subject', 'd-unknown-type']);
    expect(await db().select('SELECT attachment_id FROM attachment_text WHERE attachment_id = ?', ['a-gone'])).toEqual([]);
  });

  it('a subject delete takes the files of everything below it in one batch, despite failing removals', async () => {
    const tree = await makeTree();
    const folder = await createFolder(tree.subjectId, null, 'M');
    await attach('subject', tree.subjectId, 's');
    await attach('folder', folder, 'f');
    await attach('note', await createNote(tree.subjectId, folder, 'note', 'N'), 'n');
    setOrphanFileRemover(async () => {
      throw new Error('disk');
    });
    await deleteSubject(tree.subjectId);
    expect(await remaining()).toEqual([]);
  });

  it('with nothing orphaned it writes nothing', async () => {
    setOrphanFileRemover(async () => undefined);
    const changes = recordChanges();
    await cleanupOrphanAttachments();
    expect(changes).toEqual([]);
  });

  it('leaves orphans in place while no file store is installed', async () => {
    await attach('note', 'gone', 'x');
    await cleanupOrphanAttachments();
    expect(await remaining()).toEqual(['x']);
  });
});
