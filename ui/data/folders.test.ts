// The folder tree of a subject.
// Groups: paths and counts; moves (into itself, below itself, into another
// subject, two moves at once); create and delete.

import { describe, expect, it } from 'vitest';
import {
  countFolderContents,
  createFolder,
  deleteFolder,
  FOLDER_INTO_ITSELF_MESSAGE,
  FOLDER_OF_OTHER_SUBJECT_MESSAGE,
  folderPath,
  getFolder,
  listFolders,
  moveFolder,
  renameFolder,
} from './folders';
import { UserFacingError } from './failures';
import { createNote } from './notes';
import { createSubject } from './subjects';
import { useTestDatabase } from './testing';
import { countRows, makeTree, recordChanges } from './testTree';

const db = useTestDatabase();

/** A subject with top > middle > bottom and a second top-level folder. */
async function chain() {
  const tree = await makeTree();
  const top = await createFolder(tree.subjectId, null, 'Top');
  const middle = await createFolder(tree.subjectId, top, 'Midte');
  const bottom = await createFolder(tree.subjectId, middle, 'Bund');
  const other = await createFolder(tree.subjectId, null, 'Anden');
  return { ...tree, top, middle, bottom, other };
}

describe('paths and counts', () => {
  it('folderPath runs from the top level down to the folder', async () => {
    const { top, middle, bottom } = await chain();
    expect((await folderPath(bottom)).map((f) => f.id)).toEqual([top, middle, bottom]);
    expect(await folderPath()).toEqual([]);
    expect(await folderPath(null)).toEqual([]);
  });

  it('counts sub-folders at all depths and the notes in all of them', async () => {
    const { subjectId, top, middle, bottom } = await chain();
    await createNote(subjectId, top, 'note', 'a');
    await createNote(subjectId, bottom, 'note', 'b');
    expect(await countFolderContents(top)).toEqual({ folders: 2, notes: 2, files: [] });
    expect(await countFolderContents(middle)).toEqual({ folders: 1, notes: 1, files: [] });
    expect(await countFolderContents(bottom)).toEqual({ folders: 0, notes: 1, files: [] });
  });

  it('lists every folder of the subject in Danish name order', async () => {
    const { subjectId } = await makeTree();
    for (const name of ['Uge 10', 'øvelser', 'Uge 2', 'abc']) await createFolder(subjectId, null, ` ${name} `);
    expect((await listFolders(subjectId)).map((f) => f.name)).toEqual(['abc', 'Uge 2', 'Uge 10', 'øvelser']);
  });
});

describe('moveFolder', () => {
  it.each([
    ['into itself', 'middle', 'middle'],
    ['into its own child', 'middle', 'bottom'],
    ['into a grandchild', 'top', 'bottom'],
  ] as const)('refuses a move %s and writes nothing', async (_, moved, target) => {
    const folders = await chain();
    const changes = recordChanges();
    await expect(moveFolder(folders[moved], folders[target])).rejects.toThrow(FOLDER_INTO_ITSELF_MESSAGE);
    expect(changes).toEqual([]);
  });

  it('moves to another parent or to the top level', async () => {
    const { middle, other } = await chain();
    await moveFolder(middle, other);
    expect((await getFolder(middle))?.parent_id).toBe(other);
    await moveFolder(middle, null);
    expect((await getFolder(middle))?.parent_id).toBeNull();
  });

  it('refuses a parent in another subject, so a delete of that subject cannot take the folder along', async () => {
    const { yearId, subjectId, middle } = await chain();
    const elsewhere = await createFolder(await createSubject(yearId, 'Fysik', 'mint', 'atom'), null, 'Fremmed');
    await expect(moveFolder(middle, elsewhere)).rejects.toThrow(FOLDER_OF_OTHER_SUBJECT_MESSAGE);
    expect(await getFolder(middle)).toMatchObject({ subject_id: subjectId });
    expect((await getFolder(middle))?.parent_id).not.toBe(elsewhere);
  });

  it('of two crossing moves in flight at once, one is done and the other refused: no loop', async () => {
    const { subjectId } = await makeTree();
    const a = await createFolder(subjectId, null, 'A');
    const b = await createFolder(subjectId, null, 'B');
    const outcomes = await Promise.allSettled([moveFolder(a, b), moveFolder(b, a)]);
    expect(outcomes.map((outcome) => outcome.status).sort()).toEqual(['fulfilled', 'rejected']);
    expect(outcomes.find((outcome) => outcome.status === 'rejected')).toMatchObject({
      reason: new UserFacingError(FOLDER_INTO_ITSELF_MESSAGE),
    });
    const parents = [(await getFolder(a))?.parent_id, (await getFolder(b))?.parent_id];
    expect(parents.filter((parent) => parent !== null)).toHaveLength(1);
    expect((await folderPath(a)).length + (await folderPath(b)).length).toBe(3);
  });
});

describe('create, rename and delete', () => {
  it('refuses a parent of another subject', async () => {
    const { yearId, top } = await chain();
    const fysik = await createSubject(yearId, 'Fysik', 'mint', 'atom');
    await expect(createFolder(fysik, top, 'Forkert')).rejects.toThrow(FOLDER_OF_OTHER_SUBJECT_MESSAGE);
    expect(await countRows(db(), 'folder', 'subject_id = ?', [fysik])).toBe(0);
  });

  it('renames with the name trimmed', async () => {
    const { top } = await chain();
    await renameFolder(top, '  Noter  ');
    expect((await getFolder(top))?.name).toBe('Noter');
  });

  it('deleting a folder removes its sub-folders and the notes in all of them', async () => {
    const { subjectId, top, bottom, other } = await chain();
    await createNote(subjectId, bottom, 'note', 'dyb');
    await createNote(subjectId, other, 'note', 'bliver');
    await deleteFolder(top);
    expect((await listFolders(subjectId)).map((f) => f.id)).toEqual([other]);
    expect(await db().select('SELECT title FROM note')).toEqual([{ title: 'bliver' }]);
  });
});
