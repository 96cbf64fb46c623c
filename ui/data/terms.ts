// The subject glossary: terms, and the links from terms to notes.

import { foldedSql } from './caseFold';
import { sortDanish } from './danishSort';
import { nowIso, newId, query, queryOne, writeBatch, type StatementPair } from './db';
import { NOTE_LIST_SELECT, type NoteListRow } from './notes';

export interface TermRow {
  id: string;
  subject_id: string | null;
  name: string;
  definition: string;
  explanation: string;
  example: string;
  related: string;
  created_at: string;
  updated_at: string;
}

export interface TermListRow extends TermRow {
  subject_name: string | null;
  subject_color: string | null;
}

/** What callers give for a term; `related` lists related terms separated by commas. */
export interface TermFields {
  subject_id?: string | null;
  name: string;
  definition?: string;
  explanation?: string;
  example?: string;
  related?: string;
}

const TERM_SELECT =
  'SELECT t.*, s.name AS subject_name, s.color AS subject_color FROM term t LEFT JOIN subject s ON s.id = t.subject_id';

/** Every term in Danish name order. */
export async function listTerms(): Promise<TermListRow[]> {
  return sortDanish(await query<TermListRow>(TERM_SELECT), 'name');
}

export function getTerm(id: string): Promise<TermListRow | null> {
  return queryOne<TermListRow>(`${TERM_SELECT} WHERE t.id = ?`, [id]);
}

/** The first term of that name in any letter case (Danish letters too), or null. */
export function findTermByName(name: string): Promise<TermRow | null> {
  return queryOne<TermRow>(`SELECT * FROM term WHERE ${foldedSql('name')} = ${foldedSql('?')} LIMIT 1`, [name.trim()]);
}

function termValues(fields: TermFields): [string | null, string, string, string, string, string] {
  return [
    fields.subject_id || null,
    fields.name.trim(),
    (fields.definition ?? '').trim(),
    (fields.explanation ?? '').trim(),
    (fields.example ?? '').trim(),
    (fields.related ?? '').trim(),
  ];
}

/** Inserts the term, linked to the note in the same transaction when one is given. No duplicate test here. */
export async function createTerm(fields: TermFields, noteId?: string | null): Promise<string> {
  const id = newId();
  const now = nowIso();
  const statements: StatementPair[] = [
    [
      'INSERT INTO term (id, subject_id, name, definition, explanation, example, related, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)',
      [id, ...termValues(fields), now, now],
    ],
  ];
  if (noteId) statements.push(['INSERT INTO term_note (term_id, note_id) VALUES (?, ?)', [id, noteId]]);
  await writeBatch(...statements);
  return id;
}

/** Replaces all fields of the term. */
export function updateTerm(id: string, fields: TermFields): Promise<void> {
  return writeBatch([
    'UPDATE term SET subject_id = ?, name = ?, definition = ?, explanation = ?, example = ?, related = ?, updated_at = ? WHERE id = ?',
    [...termValues(fields), nowIso(), id],
  ]);
}

export function deleteTerm(id: string): Promise<void> {
  return writeBatch(['DELETE FROM term WHERE id = ?', [id]]);
}

/** An existing link is no error. */
export function linkTermToNote(termId: string, noteId: string): Promise<void> {
  return writeBatch(['INSERT OR IGNORE INTO term_note (term_id, note_id) VALUES (?, ?)', [termId, noteId]]);
}

export function unlinkTermFromNote(termId: string, noteId: string): Promise<void> {
  return writeBatch(['DELETE FROM term_note WHERE term_id = ? AND note_id = ?', [termId, noteId]]);
}

/** Notes linked to the term, archived ones included, by title in Danish order. */
export async function listTermNotes(termId: string): Promise<NoteListRow[]> {
  const rows = await query<NoteListRow>(
    `${NOTE_LIST_SELECT} JOIN term_note tn ON tn.note_id = n.id WHERE tn.term_id = ? ORDER BY n.title`,
    [termId],
  );
  return sortDanish(rows, 'title');
}

/** Terms linked to the note, by name in byte order (capitals before small letters). */
export function listNoteTerms(noteId: string): Promise<TermListRow[]> {
  return query<TermListRow>(
    `SELECT t.*, s.name AS subject_name, s.color AS subject_color FROM term t
      JOIN term_note tn ON tn.term_id = t.id LEFT JOIN subject s ON s.id = t.subject_id
      WHERE tn.note_id = ? ORDER BY t.name`,
    [noteId],
  );
}

export interface TermNoteLink {
  term_id: string;
  note_id: string;
}

export function listTermNoteLinks(): Promise<TermNoteLink[]> {
  return query<TermNoteLink>('SELECT term_id, note_id FROM term_note');
}
