// Tags on notes. A tag name is one tag whatever its letter case, Danish
// letters included ("Æble" and "æble"); the column's NOCASE folds ASCII only,
// so lookups compare folded names and the stored spelling stays the first one.

import { foldedSql } from './caseFold';
import { sortDanish } from './danishSort';
import { newId, query, writeBatch } from './db';
import { cutText } from './textCut';

export interface TagRow {
  id: string;
  name: string;
}

export interface TagUseRow extends TagRow {
  /** Number of notes linked to the tag. */
  uses: number;
}

export const TAG_NAME_MAX = 40;

const SAME_NAME = `${foldedSql('name')} = ${foldedSql('?')}`;

/**
 * The name as stored: the hash sign a user types in front taken off, spaces
 * trimmed, at most TAG_NAME_MAX UTF-16 units without splitting a character
 * made of two of them.
 */
export function cleanTagName(input: string): string {
  let name = input.trim();
  if (name.startsWith('#')) name = name.slice(1).trim();
  return name.length > TAG_NAME_MAX ? cutText(name, TAG_NAME_MAX).trimEnd() : name;
}

/** The note's tags in Danish name order. */
export async function listNoteTags(noteId: string): Promise<TagRow[]> {
  const rows = await query<TagRow>(
    'SELECT t.id, t.name FROM tag t JOIN note_tag nt ON nt.tag_id = t.id WHERE nt.note_id = ? ORDER BY t.name',
    [noteId],
  );
  return sortDanish(rows, 'name');
}

/** Every tag with its number of uses, most used first, then by name. */
export async function listAllTags(): Promise<TagUseRow[]> {
  const rows = await query<TagUseRow>(
    `SELECT t.id, t.name, (SELECT COUNT(*) FROM note_tag nt WHERE nt.tag_id = t.id) AS uses
      FROM tag t ORDER BY uses DESC, t.name`,
  );
  return sortDanish(rows, 'name').sort((a, b) => b.uses - a.uses);
}

/**
 * Links the note to the tag of that name, creating the tag when no tag has
 * the name in any letter case. A blank name does nothing; a duplicate name or
 * link is no error.
 */
export async function addTagToNote(noteId: string, input: string): Promise<void> {
  const name = cleanTagName(input);
  if (!name) return;
  await writeBatch(
    [`INSERT OR IGNORE INTO tag (id, name) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM tag WHERE ${SAME_NAME})`, [newId(), name, name]],
    [
      `INSERT OR IGNORE INTO note_tag (note_id, tag_id) SELECT ?, id FROM tag WHERE ${SAME_NAME} ORDER BY rowid LIMIT 1`,
      [noteId, name],
    ],
  );
}

/** Unlinks the tag and deletes it when no note uses it any more. */
export function removeTagFromNote(noteId: string, tagId: string): Promise<void> {
  return writeBatch(
    ['DELETE FROM note_tag WHERE note_id = ? AND tag_id = ?', [noteId, tagId]],
    ['DELETE FROM tag WHERE id = ? AND NOT EXISTS (SELECT 1 FROM note_tag WHERE tag_id = ?)', [tagId, tagId]],
  );
}
