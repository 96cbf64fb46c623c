// What looks from a note outwards: the notes that link to it and the
// assignments that use it.

import { sortDanish } from './danishSort';
import { query, queryByIds } from './db';
import { NOTE_LIST_SELECT, type NoteListRow } from './notes';

/**
 * Other notes whose content holds a link to this note, newest change first.
 * The rich-text format writes a link node as type, then attrs with the note
 * id first, so a text search for that fragment finds exactly the links.
 */
export function listBacklinks(noteId: string): Promise<NoteListRow[]> {
  const needle = `"type":"noteLink","attrs":{"note":"${noteId}"`;
  return query<NoteListRow>(
    `${NOTE_LIST_SELECT} WHERE n.id <> ? AND instr(n.content_json, ?) > 0 ORDER BY n.updated_at DESC`,
    [noteId, needle],
  );
}

export interface NoteAssignment {
  id: string;
  title: string;
}

/** Assignments that link the note as material or own it, by title in Danish order. */
export async function listNoteAssignments(noteId: string): Promise<NoteAssignment[]> {
  const rows = await query<NoteAssignment>(
    `SELECT a.id, a.title FROM assignment a
      WHERE a.id IN (SELECT assignment_id FROM assignment_link WHERE note_id = ?1)
      OR a.id = (SELECT assignment_id FROM note WHERE id = ?1)
      ORDER BY a.title`,
    [noteId],
  );
  return sortDanish(rows, 'title');
}

export interface NoteTitle {
  id: string;
  title: string;
}

/** The titles of the notes among `ids` that exist; ids of deleted notes are simply absent. */
export function listNoteTitles(ids: readonly string[]): Promise<NoteTitle[]> {
  return queryByIds<NoteTitle>((marks) => `SELECT id, title FROM note WHERE id IN (${marks})`, ids);
}
