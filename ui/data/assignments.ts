// Assignments of a subject. An assignment's text is a note it owns (its main
// text, `main_note_id`); further notes it owns are its other parts, and notes
// linked through `assignment_link` are its material.

import { nowIso, newId, query, queryOne, writeBatch, writeContent, type SqlValue, type StatementPair } from './db';
import { UserFacingError } from './failures';
import { insertNoteStmt, NOTE_LIST_COLUMNS, NOTE_LIST_JOINS, type NoteListRow } from './notes';
import { RICH_TEXT_KINDS } from './noteKinds';
import { cleanupOrphanAttachments } from './orphanAttachments';
import { limitClause } from './sqlLimit';

export type AssignmentStatus = 'active' | 'done';

export interface AssignmentListRow {
  id: string;
  subject_id: string;
  title: string;
  description: string;
  status: string;
  /** YYYY-MM-DD or null. */
  due_date: string | null;
  opened_at: string | null;
  created_at: string;
  updated_at: string;
  subject_name: string;
  subject_color: string;
  school_year_name: string;
  education_name: string;
}

export interface AssignmentRow {
  id: string;
  subject_id: string;
  title: string;
  description: string;
  content_json: string;
  content_text: string;
  status: string;
  due_date: string | null;
  opened_at: string | null;
  created_at: string;
  updated_at: string;
  main_note_id: string | null;
}

export interface AssignmentItemRow extends NoteListRow {
  /** 0 for a note the assignment owns, 1 for linked material. */
  linked: number;
  sort_key: string;
}

export const ASSIGNMENT_MISSING_MESSAGE = 'Opgaven findes ikke';
export const NOTE_NOT_CONVERTIBLE_MESSAGE = 'Noten kan ikke laves til en opgave.';

/** An empty date is no date. */
function dueDateValue(dueDate: string | null | undefined): string | null {
  return dueDate ? dueDate : null;
}

export interface ListAssignmentsOptions {
  status?: string;
  subjectId?: string;
  educationId?: string;
  yearId?: string;
  limit?: number;
}

/** Dated assignments first, earliest due first, then the undated; archived subjects are not filtered out. */
export function listAssignments(options: ListAssignmentsOptions = {}): Promise<AssignmentListRow[]> {
  const conditions: string[] = [];
  const values: SqlValue[] = [];
  if (options.status) (conditions.push('a.status = ?'), values.push(options.status));
  if (options.subjectId) (conditions.push('a.subject_id = ?'), values.push(options.subjectId));
  if (options.educationId) (conditions.push('y.education_id = ?'), values.push(options.educationId));
  if (options.yearId) (conditions.push('s.school_year_id = ?'), values.push(options.yearId));
  const where = conditions.length ? ` WHERE ${conditions.join(' AND ')}` : '';
  return query<AssignmentListRow>(
    `SELECT a.id, a.subject_id, a.title, a.description, a.status, a.due_date, a.opened_at, a.created_at, a.updated_at,
      s.name AS subject_name, s.color AS subject_color, y.name AS school_year_name, e.name AS education_name
      FROM assignment a JOIN subject s ON s.id = a.subject_id JOIN school_year y ON y.id = s.school_year_id
      JOIN education e ON e.id = y.education_id${where}
      ORDER BY CASE WHEN a.due_date IS NULL THEN 1 ELSE 0 END, a.due_date, a.updated_at DESC${limitClause(options.limit)}`,
    values,
  );
}

export function getAssignment(id: string): Promise<AssignmentRow | null> {
  return queryOne<AssignmentRow>('SELECT * FROM assignment WHERE id = ?', [id]);
}

export interface NewAssignment {
  subjectId: string;
  title: string;
  description?: string;
  dueDate?: string | null;
  /** Kind of the main text; "document" by default. */
  kind?: string;
  /** A text template for the main text. */
  contentJson?: string;
}

/** The assignment and its main text in one transaction; returns the assignment id. */
export async function createAssignment(fields: NewAssignment): Promise<string> {
  const id = newId();
  const noteId = newId();
  const now = nowIso();
  const title = fields.title.trim();
  const statements: StatementPair[] = [
    [
      `INSERT INTO assignment (id, subject_id, title, description, due_date, status, opened_at, created_at, updated_at)
        VALUES (?, ?, ?, ?, ?, 'active', ?, ?, ?)`,
      [id, fields.subjectId, title, (fields.description ?? '').trim(), dueDateValue(fields.dueDate), now, now, now],
    ],
    insertNoteStmt(noteId, fields.subjectId, null, fields.kind ?? 'document', title, id),
    ['UPDATE assignment SET main_note_id = ? WHERE id = ?', [noteId, id]],
  ];
  if (fields.contentJson !== undefined) {
    statements.push(['UPDATE note SET content_json = ? WHERE id = ?', [fields.contentJson, noteId]]);
  }
  await writeBatch(...statements);
  return id;
}

/** A new document as the assignment's main text; throws ASSIGNMENT_MISSING_MESSAGE, writing nothing, when it is gone. */
export async function createMainText(assignmentId: string): Promise<string> {
  const assignment = await getAssignment(assignmentId);
  if (!assignment) throw new UserFacingError(ASSIGNMENT_MISSING_MESSAGE);
  const noteId = newId();
  await writeBatch(
    insertNoteStmt(noteId, assignment.subject_id, null, 'document', assignment.title, assignmentId),
    ['UPDATE assignment SET main_note_id = ?, updated_at = ? WHERE id = ?', [noteId, nowIso(), assignmentId]],
  );
  return noteId;
}

/** A new assignment whose main text is the note, taken out of its folder. Throws for a missing note or one already in an assignment. */
export async function makeAssignmentFromNote(noteId: string): Promise<string> {
  const note = await queryOne<{ subject_id: string; title: string; assignment_id: string | null }>(
    'SELECT subject_id, title, assignment_id FROM note WHERE id = ?',
    [noteId],
  );
  if (!note || note.assignment_id) throw new UserFacingError(NOTE_NOT_CONVERTIBLE_MESSAGE);
  const id = newId();
  const now = nowIso();
  await writeBatch(
    [
      `INSERT INTO assignment (id, subject_id, title, description, due_date, status, opened_at, created_at, updated_at)
        VALUES (?, ?, ?, '', NULL, 'active', ?, ?, ?)`,
      [id, note.subject_id, note.title, now, now, now],
    ],
    ['UPDATE note SET assignment_id = ?, folder_id = NULL, updated_at = ? WHERE id = ?', [id, now, noteId]],
    ['UPDATE assignment SET main_note_id = ? WHERE id = ?', [noteId, id]],
  );
  return id;
}

/**
 * Makes the note one of the assignment's own notes, in its subject and out of
 * any folder. Another assignment whose main text it was lets go of it; as
 * this assignment's material it stops being linked.
 */
export async function moveNoteIntoAssignment(assignmentId: string, noteId: string): Promise<void> {
  const assignment = await getAssignment(assignmentId);
  if (!assignment) throw new UserFacingError(ASSIGNMENT_MISSING_MESSAGE);
  await writeBatch(
    ['UPDATE assignment SET main_note_id = NULL WHERE main_note_id = ? AND id <> ?', [noteId, assignmentId]],
    ['DELETE FROM assignment_link WHERE assignment_id = ? AND note_id = ?', [assignmentId, noteId]],
    [
      'UPDATE note SET assignment_id = ?, subject_id = ?, folder_id = NULL, updated_at = ? WHERE id = ?',
      [assignmentId, assignment.subject_id, nowIso(), noteId],
    ],
  );
}

/** The columns an assignment patch may change. */
export interface AssignmentPatch {
  title?: string;
  description?: string;
  /** An empty text clears the date. */
  due_date?: string | null;
  status?: AssignmentStatus;
}

// Only these names ever reach the SQL text, whatever else a patch carries.
const ASSIGNMENT_FIELDS = ['title', 'description', 'due_date', 'status'] as const;

/**
 * Sets the patch's known columns and `updated_at`; a patch with none of them
 * writes nothing. A new title is also given to the main text while the main
 * text still carries the assignment's old title (the autosave always sends
 * the title, so this runs on every save).
 */
export async function updateAssignment(id: string, patch: AssignmentPatch): Promise<void> {
  const fields = ASSIGNMENT_FIELDS.filter((field) => patch[field] !== undefined);
  if (fields.length === 0) return;
  const now = nowIso();
  const values: SqlValue[] = fields.map((field) => (field === 'due_date' ? dueDateValue(patch.due_date) : patch[field] ?? null));
  const statements: StatementPair[] = [];
  if (patch.title !== undefined) {
    statements.push([
      `UPDATE note SET title = ?, updated_at = ?
        WHERE id = (SELECT main_note_id FROM assignment WHERE id = ?) AND title = (SELECT title FROM assignment WHERE id = ?)`,
      [patch.title, now, id, id],
    ]);
  }
  statements.push([
    `UPDATE assignment SET ${fields.map((field) => `${field} = ?`).join(', ')}, updated_at = ? WHERE id = ?`,
    [...values, now, id],
  ]);
  await writeBatch(...statements);
}

/** Stamps the opened time; publishes only the assignment's content name. */
export function markAssignmentOpened(id: string): Promise<void> {
  return writeContent('assignment', ['UPDATE assignment SET opened_at = ? WHERE id = ?', [nowIso(), id]]);
}

/** Deletes the assignment with every note it owns (material notes stay), then the orphaned files. */
export async function deleteAssignment(id: string): Promise<void> {
  await writeBatch(['DELETE FROM assignment WHERE id = ?', [id]]);
  await cleanupOrphanAttachments();
}

/**
 * `items`: all notes the assignment owns, main text and archived ones
 * included; `others`: the same without the main text, which the delete
 * confirmation names apart ("din tekst og <n> ting").
 */
export async function countAssignmentContents(id: string): Promise<{ items: number; others: number }> {
  const row = await queryOne<{ items: number; others: number }>(
    `SELECT COUNT(*) AS items, COALESCE(SUM(n.id IS NOT a.main_note_id), 0) AS others
      FROM note n JOIN assignment a ON a.id = n.assignment_id WHERE n.assignment_id = ?`,
    [id],
  );
  return row ?? { items: 0, others: 0 };
}

export interface AssignmentText {
  id: string;
  content_json: string;
}

/** The stored rich texts the assignment owns (not archived), for the citations in them. */
export function listAssignmentTexts(assignmentId: string): Promise<AssignmentText[]> {
  return query<AssignmentText>(
    `SELECT id, content_json FROM note WHERE assignment_id = ? AND archived_at IS NULL AND kind IN (${RICH_TEXT_KINDS.map(() => '?').join(', ')})`,
    [assignmentId, ...RICH_TEXT_KINDS],
  );
}

/** Own notes not archived, in creation order, then material in the order it was linked (archived included). */
export function listAssignmentItems(assignmentId: string): Promise<AssignmentItemRow[]> {
  return query<AssignmentItemRow>(
    `SELECT ${NOTE_LIST_COLUMNS}, 0 AS linked, n.created_at AS sort_key FROM note n ${NOTE_LIST_JOINS}
      WHERE n.assignment_id = ?1 AND n.archived_at IS NULL
    UNION ALL
    SELECT ${NOTE_LIST_COLUMNS}, 1 AS linked, l.created_at AS sort_key FROM assignment_link l JOIN note n ON n.id = l.note_id ${NOTE_LIST_JOINS}
      WHERE l.assignment_id = ?1
    ORDER BY linked, sort_key`,
    [assignmentId],
  );
}

/** Links the note as material; nothing happens for a missing note, a note the assignment owns, or an existing link. */
export function linkNoteToAssignment(assignmentId: string, noteId: string): Promise<void> {
  return writeBatch([
    `INSERT OR IGNORE INTO assignment_link (assignment_id, note_id, created_at)
      SELECT ?, id, ? FROM note WHERE id = ? AND COALESCE(assignment_id, '') <> ?`,
    [assignmentId, nowIso(), noteId, assignmentId],
  ]);
}

export function unlinkNoteFromAssignment(assignmentId: string, noteId: string): Promise<void> {
  return writeBatch(['DELETE FROM assignment_link WHERE assignment_id = ? AND note_id = ?', [assignmentId, noteId]]);
}
