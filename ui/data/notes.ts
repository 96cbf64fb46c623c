// Notes of all four kinds. Lists select the list columns only; the content
// comes with `getNote` alone, so lists stay small.

import { nowIso, newId, query, queryByIds, queryOne, writeBatch, writeContent, type SqlValue, type StatementPair } from './db';
import { UserFacingError } from './failures';
import { assertFolderInSubject } from './folders';
import { kindInfo } from './noteKinds';
import { cleanupOrphanAttachments } from './orphanAttachments';
import { limitClause } from './sqlLimit';

export interface NoteRow {
  id: string;
  subject_id: string;
  folder_id: string | null;
  assignment_id: string | null;
  kind: string;
  title: string;
  content_json: string;
  content_text: string;
  archived_at: string | null;
  opened_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface NoteListRow {
  id: string;
  title: string;
  kind: string;
  subject_id: string;
  folder_id: string | null;
  assignment_id: string | null;
  archived_at: string | null;
  opened_at: string | null;
  created_at: string;
  updated_at: string;
  subject_name: string;
  subject_color: string;
  school_year_name: string;
  education_name: string;
  /** Title of the assignment that owns the note, or null. */
  assignment_title: string | null;
}

export const NOTE_LIST_COLUMNS = [
  'n.id', 'n.title', 'n.kind', 'n.subject_id', 'n.folder_id', 'n.assignment_id', 'n.archived_at', 'n.opened_at',
  'n.created_at', 'n.updated_at', 's.name AS subject_name', 's.color AS subject_color', 'y.name AS school_year_name',
  'e.name AS education_name', 'oa.title AS assignment_title',
].join(', ');

export const NOTE_LIST_JOINS = [
  'JOIN subject s ON s.id = n.subject_id',
  'JOIN school_year y ON y.id = s.school_year_id',
  'JOIN education e ON e.id = y.education_id',
  'LEFT JOIN assignment oa ON oa.id = n.assignment_id',
].join(' ');

/** "SELECT <list columns> FROM note n <joins>"; callers add their conditions. */
export const NOTE_LIST_SELECT = `SELECT ${NOTE_LIST_COLUMNS} FROM note n ${NOTE_LIST_JOINS}`;

export function getNote(id: string): Promise<NoteRow | null> {
  return queryOne<NoteRow>('SELECT * FROM note WHERE id = ?', [id]);
}

export interface ListNotesOptions {
  yearId?: string;
  educationId?: string;
  subjectId?: string;
  /** "created", "opened" (never-opened notes left out), anything else: last changed. */
  order?: string;
  limit?: number;
}

/** Notes in use, newest first by the chosen time; assignment main texts never appear. */
export function listNotes(options: ListNotesOptions = {}): Promise<NoteListRow[]> {
  const conditions = [
    'n.archived_at IS NULL',
    's.archived_at IS NULL',
    'NOT EXISTS (SELECT 1 FROM assignment m WHERE m.main_note_id = n.id)',
  ];
  const values: SqlValue[] = [];
  if (options.yearId) (conditions.push('s.school_year_id = ?'), values.push(options.yearId));
  if (options.educationId) (conditions.push('y.education_id = ?'), values.push(options.educationId));
  if (options.subjectId) (conditions.push('n.subject_id = ?'), values.push(options.subjectId));
  if (options.order === 'opened') conditions.push('n.opened_at IS NOT NULL');
  const column = options.order === 'created' ? 'n.created_at' : options.order === 'opened' ? 'n.opened_at' : 'n.updated_at';
  const limit = limitClause(options.limit);
  if (!limit) return query<NoteListRow>(`${NOTE_LIST_SELECT} WHERE ${conditions.join(' AND ')} ORDER BY ${column} DESC`, values);
  // The newest few are picked over the indexes alone (per subject, in order,
  // stopping early); only the rows picked are read whole and joined.
  const picked = `SELECT n.rowid FROM note n JOIN subject s ON s.id = n.subject_id JOIN school_year y ON y.id = s.school_year_id
    WHERE ${conditions.join(' AND ')} ORDER BY ${column} DESC${limit}`;
  return query<NoteListRow>(`${NOTE_LIST_SELECT} WHERE n.rowid IN (${picked}) ORDER BY ${column} DESC`, values);
}

/** The plain texts of these notes, by id; a note that no longer exists is missing. */
export async function noteTextsById(ids: readonly string[]): Promise<Map<string, string>> {
  const rows = await queryByIds<{ id: string; text: string }>((marks) => `SELECT id, content_text AS text FROM note WHERE id IN (${marks})`, ids);
  return new Map(rows.map((row) => [row.id, row.text ?? '']));
}

/** The stored editor JSON of these notes, by id; a note that no longer exists is missing. */
export async function noteJsonById(ids: readonly string[]): Promise<Map<string, string>> {
  const rows = await queryByIds<{ id: string; json: string }>((marks) => `SELECT id, content_json AS json FROM note WHERE id IN (${marks})`, ids);
  return new Map(rows.map((row) => [row.id, row.json ?? '']));
}

/** Notes of one folder, or of the subject's top level for null; archived and assignment notes left out. */
export function listNotesInFolder(subjectId: string, folderId: string | null): Promise<NoteListRow[]> {
  return query<NoteListRow>(
    `${NOTE_LIST_SELECT} WHERE n.subject_id = ? AND n.folder_id IS ? AND n.archived_at IS NULL AND n.assignment_id IS NULL
      ORDER BY n.updated_at DESC`,
    [subjectId, folderId],
  );
}

export function listArchivedNotes(): Promise<NoteListRow[]> {
  return query<NoteListRow>(`${NOTE_LIST_SELECT} WHERE n.archived_at IS NOT NULL ORDER BY n.archived_at DESC`);
}

/**
 * The insert of a new note. A note of an assignment never lies in a folder;
 * a blank title becomes the kind's default title; a new note counts as opened.
 */
export function insertNoteStmt(
  id: string,
  subjectId: string,
  folderId: string | null,
  kind: string,
  title: string | null | undefined,
  assignmentId: string | null = null,
): StatementPair {
  const now = nowIso();
  const trimmed = (title ?? '').trim();
  return [
    'INSERT INTO note (id, subject_id, folder_id, assignment_id, kind, title, created_at, updated_at, opened_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)',
    [id, subjectId, assignmentId ? null : folderId, assignmentId, kind, trimmed || kindInfo(kind).defaultTitle, now, now, now],
  ];
}

/** Refuses a folder of another subject (FOLDER_OF_OTHER_SUBJECT_MESSAGE). */
export async function createNote(
  subjectId: string,
  folderId: string | null,
  kind = 'note',
  title = '',
  assignmentId: string | null = null,
): Promise<string> {
  if (!assignmentId) await assertFolderInSubject(folderId, subjectId);
  const id = newId();
  await writeBatch(insertNoteStmt(id, subjectId, folderId, kind, title, assignmentId));
  return id;
}

// The host's channel takes command bodies of JSON up to 64 MiB (must match
// kJsonBodyLimit in src/shell/channel/command_table.h). The content travels
// there twice, as the document and as its plain text, both escaped inside
// the statement's arguments: so a note of about 32 MB no longer fits. The
// rest of the statement and the body's envelope fit in the margin left.
export const NOTE_CONTENT_MAX_BYTES = 64 * 1024 * 1024 - 64 * 1024;
export const NOTE_TOO_LARGE_MESSAGE =
  'Noten er for stor til at blive gemt (over 32 MB tekst og indhold), så de seneste ændringer er ikke gemt. Flyt en del af den over i en ny note.';

// The UTF-8 bytes the characters from `from` take inside a JSON string, and
// where the count stopped: at `to`, or one further to keep a surrogate pair whole.
function jsonCharBytes(text: string, from: number, to: number): { bytes: number; end: number } {
  let bytes = 0;
  let at = from;
  for (; at < to; at++) {
    const code = text.charCodeAt(at);
    if (code >= 0x20 && code < 0x80) bytes += code === 0x22 || code === 0x5c ? 2 : 1;
    else if (code < 0x20) bytes += code === 8 || code === 9 || code === 10 || code === 12 || code === 13 ? 2 : 6;
    else if (code < 0x800) bytes += 2;
    else if (code >= 0xd800 && code < 0xdc00 && at + 1 < text.length && (text.charCodeAt(at + 1) & 0xfc00) === 0xdc00) {
      bytes += 4;
      at++;
    } else bytes += code >= 0xd800 && code < 0xe000 ? 6 : 3;
  }
  return { bytes, end: at };
}

// Counting the megabytes of a sheet's content at one go held the window for
// up to 60 ms; between slices of this many characters the page has a turn.
const COUNT_SLICE = 1 << 21;

/**
 * The UTF-8 size of the text as a JSON string, quotes included, counted
 * without building it, in slices of `slice` characters.
 */
export async function jsonStringBytes(text: string, slice = COUNT_SLICE): Promise<number> {
  let bytes = 2;
  for (let at = 0; at < text.length; ) {
    const counted = jsonCharBytes(text, at, Math.min(text.length, at + slice));
    bytes += counted.bytes;
    at = counted.end;
    if (at < text.length) await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return bytes;
}

// An escaped character takes at most 6 bytes, so only a long note is measured.
async function contentFits(...contents: string[]): Promise<boolean> {
  if (contents.reduce((total, content) => total + content.length, 0) * 6 < NOTE_CONTENT_MAX_BYTES) return true;
  let bytes = 0;
  for (const content of contents) {
    bytes += await jsonStringBytes(content);
    if (bytes > NOTE_CONTENT_MAX_BYTES) return false;
  }
  return true;
}

/**
 * The editor's autosave; publishes only "note.content", so lists do not
 * reload while typing. A note too large to send is refused with
 * NOTE_TOO_LARGE_MESSAGE and the stored content is left as it was.
 */
export async function saveNoteContent(id: string, contentJson: string, contentText: string): Promise<void> {
  if (!(await contentFits(contentJson, contentText))) throw new UserFacingError(NOTE_TOO_LARGE_MESSAGE);
  return writeContent('note', [
    'UPDATE note SET content_json = ?, content_text = ?, updated_at = ? WHERE id = ?',
    [contentJson, contentText, nowIso(), id],
  ]);
}

/** A note to create with its content already written. */
export interface FilledNote {
  title: string;
  contentJson: string;
  contentText: string;
}

/**
 * Creates the notes of one kind in one place with their contents, in one
 * transaction: all of them exist afterwards or none does. Answers their ids
 * in order; refuses contents too large to send as a whole.
 */
export async function createFilledNotes(
  place: { subjectId: string; folderId: string | null; assignmentId: string | null },
  kind: string,
  notes: readonly FilledNote[],
): Promise<string[]> {
  const { subjectId, folderId, assignmentId } = place;
  if (!assignmentId) await assertFolderInSubject(folderId, subjectId);
  if (!(await contentFits(...notes.flatMap((note) => [note.contentJson, note.contentText])))) {
    throw new UserFacingError(NOTE_TOO_LARGE_MESSAGE);
  }
  const ids = notes.map(() => newId());
  const now = nowIso();
  await writeBatch(
    ...notes.flatMap((note, at): StatementPair[] => [
      insertNoteStmt(ids[at], subjectId, folderId, kind, note.title, assignmentId),
      ['UPDATE note SET content_json = ?, content_text = ?, updated_at = ? WHERE id = ?', [note.contentJson, note.contentText, now, ids[at]]],
    ]),
  );
  return ids;
}

export const UNNAMED_NOTE_TITLE = 'Unavngivet note';

export function renameNote(id: string, title: string): Promise<void> {
  return writeBatch([
    'UPDATE note SET title = ?, updated_at = ? WHERE id = ?',
    [title.trim() || UNNAMED_NOTE_TITLE, nowIso(), id],
  ]);
}

/**
 * Moves the note to a subject and folder (null: the subject's top level) and
 * out of any assignment. An assignment whose main text it was lets go of it,
 * or the note would stay hidden from every list. A folder of another subject
 * is refused (FOLDER_OF_OTHER_SUBJECT_MESSAGE) and nothing is written.
 */
export async function moveNote(id: string, subjectId: string, folderId: string | null): Promise<void> {
  await assertFolderInSubject(folderId, subjectId);
  await writeBatch(
    ['UPDATE assignment SET main_note_id = NULL WHERE main_note_id = ?', [id]],
    ['UPDATE note SET subject_id = ?, folder_id = ?, assignment_id = NULL, updated_at = ? WHERE id = ?', [subjectId, folderId, nowIso(), id]],
  );
}

export function setNoteArchived(id: string, archived: boolean): Promise<void> {
  const now = nowIso();
  return writeBatch(['UPDATE note SET archived_at = ?, updated_at = ? WHERE id = ?', [archived ? now : null, now, id]]);
}

/** Stamps the opened time; publishes only "note.content" and leaves `updated_at` alone. */
export function markNoteOpened(id: string): Promise<void> {
  return writeContent('note', ['UPDATE note SET opened_at = ? WHERE id = ?', [nowIso(), id]]);
}

/** Deletes the note with its links and a presentation's cue cards, then the orphaned files. */
export async function deleteNote(id: string): Promise<void> {
  await writeBatch(['DELETE FROM note WHERE id = ?', [id]]);
  await cleanupOrphanAttachments();
}
