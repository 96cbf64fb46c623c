// The folder tree inside a subject. A folder, its sub-folders and the notes
// in them always belong to the folder's own subject: a subject's delete
// cascades through its folders, so a folder of one subject under a parent of
// another would vanish with the wrong subject.

import { compareDanish, sortDanish } from './danishSort';
import { nowIso, newId, query, queryOne, writeBatch } from './db';
import { UserFacingError } from './failures';
import { cleanupOrphanAttachments } from './orphanAttachments';

export interface FolderRow {
  id: string;
  subject_id: string;
  parent_id: string | null;
  name: string;
  created_at: string;
  updated_at: string;
}

export const FOLDER_INTO_ITSELF_MESSAGE = 'En mappe kan ikke flyttes ind i sig selv.';
export const FOLDER_OF_OTHER_SUBJECT_MESSAGE = 'Mappen hører til et andet fag.';

/** Every folder of the subject, all levels, in Danish name order. */
export async function listFolders(subjectId: string): Promise<FolderRow[]> {
  const rows = await query<FolderRow>('SELECT * FROM folder WHERE subject_id = ? ORDER BY name COLLATE NOCASE', [subjectId]);
  return sortDanish(rows, 'name');
}

export function getFolder(id: string): Promise<FolderRow | null> {
  return queryOne<FolderRow>('SELECT * FROM folder WHERE id = ?', [id]);
}

/**
 * Throws FOLDER_OF_OTHER_SUBJECT_MESSAGE when the folder lies in another
 * subject than `subjectId`; null (the subject's top level) always fits.
 */
export async function assertFolderInSubject(folderId: string | null, subjectId: string): Promise<void> {
  if (folderId === null) return;
  const folder = await getFolder(folderId);
  if (folder && folder.subject_id !== subjectId) throw new UserFacingError(FOLDER_OF_OTHER_SUBJECT_MESSAGE);
}

/** A new folder; a null parent puts it at the subject's top level. */
export async function createFolder(subjectId: string, parentId: string | null, name: string): Promise<string> {
  await assertFolderInSubject(parentId, subjectId);
  const id = newId();
  const now = nowIso();
  await writeBatch([
    'INSERT INTO folder (id, subject_id, parent_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)',
    [id, subjectId, parentId, name.trim(), now, now],
  ]);
  return id;
}

export function renameFolder(id: string, name: string): Promise<void> {
  return writeBatch(['UPDATE folder SET name = ?, updated_at = ? WHERE id = ?', [name.trim(), nowIso(), id]]);
}

/**
 * Gives the folder a new parent (null: top level); the folder keeps its
 * subject. Refuses, writing nothing, a parent that is the folder itself or
 * lies below it, and a parent in another subject. The update repeats both
 * tests, so two moves in flight at once cannot close a loop in the tree; the
 * move the update turned down is refused like the others, never reported done.
 */
export async function moveFolder(id: string, newParentId: string | null): Promise<void> {
  await refuseBadParent(id, newParentId);
  await writeBatch([
    `UPDATE folder SET parent_id = ?1, updated_at = ?2 WHERE id = ?3 AND (?1 IS NULL OR (
      (SELECT p.subject_id FROM folder p WHERE p.id = ?1) = subject_id
      AND NOT EXISTS (
        WITH RECURSIVE up(id, parent_id) AS (
          SELECT id, parent_id FROM folder WHERE id = ?1
          UNION SELECT f.id, f.parent_id FROM folder f JOIN up ON f.id = up.parent_id
        ) SELECT 1 FROM up WHERE up.id = ?3)))`,
    [newParentId, nowIso(), id],
  ]);
  const moved = await getFolder(id);
  if (moved && moved.parent_id !== newParentId) {
    await refuseBadParent(id, newParentId);
    throw new UserFacingError(FOLDER_INTO_ITSELF_MESSAGE);
  }
}

async function refuseBadParent(id: string, newParentId: string | null): Promise<void> {
  if (newParentId === null) return;
  const chain = await folderPath(newParentId);
  if (chain.some((folder) => folder.id === id)) throw new UserFacingError(FOLDER_INTO_ITSELF_MESSAGE);
  const folder = await getFolder(id);
  const parent = chain[chain.length - 1];
  if (folder && parent && parent.subject_id !== folder.subject_id) throw new UserFacingError(FOLDER_OF_OTHER_SUBJECT_MESSAGE);
}

/** Deletes the folder with its sub-folders and the notes in all of them, then the orphaned files. */
export async function deleteFolder(id: string): Promise<void> {
  await writeBatch(['DELETE FROM folder WHERE id = ?', [id]]);
  await cleanupOrphanAttachments();
}

/** The folders from the top level down to the folder itself; empty without an id. */
export async function folderPath(id?: string | null): Promise<FolderRow[]> {
  if (!id) return [];
  return query<FolderRow>(
    `WITH RECURSIVE chain(id, subject_id, parent_id, name, created_at, updated_at, depth) AS (
      SELECT id, subject_id, parent_id, name, created_at, updated_at, 0 FROM folder WHERE id = ?
      UNION ALL
      SELECT f.id, f.subject_id, f.parent_id, f.name, f.created_at, f.updated_at, c.depth + 1
        FROM folder f JOIN chain c ON f.id = c.parent_id
    )
    SELECT id, subject_id, parent_id, name, created_at, updated_at FROM chain ORDER BY depth DESC`,
    [id],
  );
}

export interface FolderContents {
  /** Sub-folders at all depths, the folder itself not counted. */
  folders: number;
  /** Notes in the folder and all its sub-folders. */
  notes: number;
  /** Names of the files that go with them: those of the folders and of their notes, by name. */
  files: string[];
}

const FOLDER_TREE = `WITH RECURSIVE tree(id) AS (
  SELECT id FROM folder WHERE id = ?
  UNION ALL SELECT f.id FROM folder f JOIN tree t ON f.parent_id = t.id
)`;

export async function countFolderContents(id: string): Promise<FolderContents> {
  const [row, files] = await Promise.all([
    queryOne<{ folders: number; notes: number }>(
      `${FOLDER_TREE}
      SELECT (SELECT COUNT(*) - 1 FROM tree) AS folders,
        (SELECT COUNT(*) FROM note WHERE folder_id IN (SELECT id FROM tree)) AS notes`,
      [id],
    ),
    query<{ file_name: string }>(
      `${FOLDER_TREE}
      SELECT file_name FROM attachment
        WHERE (owner_type = 'folder' AND owner_id IN (SELECT id FROM tree))
          OR (owner_type = 'note' AND owner_id IN (SELECT id FROM note WHERE folder_id IN (SELECT id FROM tree)))`,
      [id],
    ),
  ]);
  return {
    folders: row?.folders ?? 0,
    notes: row?.notes ?? 0,
    files: files.map((file) => file.file_name).sort(compareDanish),
  };
}
