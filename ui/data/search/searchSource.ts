// What the search index reads from the database. Names, places and versions
// are read for every item on every build (they change without the item's own
// version changing: a renamed subject, a new tag); body texts only for the ids
// that changed, in chunks of bound values.

import { ATTACHMENT_TEXT_LIMIT } from '../attachmentText';
import { query, queryByIds } from '../db';

/** A note or assignment: only its own columns, so that the many rows stay cheap to read. */
export interface ItemRow {
  type: 'note' | 'assignment';
  id: string;
  kind: string;
  title: string;
  version: string;
  subject_id: string;
  folder_id: string | null;
  assignment_id: string | null;
  /** 1 when the note itself is archived (its subject's state comes with the place). */
  archived: number;
}

/** A subject with the names of its year and education. */
export interface PlaceRow {
  id: string;
  name: string;
  color: string;
  year_name: string;
  education_name: string;
  /** 1 when the subject, its year or its education is archived. */
  archived: number;
}

export interface FileRow {
  id: string;
  file_name: string;
  version: string;
  owner_type: string;
  owner_id: string;
  subject_id: string;
  subject_name: string;
  subject_color: string;
  year_name: string;
  education_name: string;
  folder_id: string | null;
  assignment_id: string | null;
  assignment_title: string | null;
  archived: number;
}

export interface TermRow {
  id: string;
  name: string;
  version: string;
  subject_id: string | null;
  subject_name: string | null;
  subject_color: string | null;
  year_name: string | null;
  education_name: string | null;
  text: string;
}

export interface FolderRow {
  id: string;
  parent_id: string | null;
  name: string;
}

export interface TagRow {
  note_id: string;
  name: string;
}

export interface TextRow {
  id: string;
  text: string;
}

const PLACE_COLUMNS = `s.name AS subject_name, s.color AS subject_color, y.name AS year_name, e.name AS education_name`;
const PLACE_JOINS = `JOIN school_year y ON y.id = s.school_year_id JOIN education e ON e.id = y.education_id`;
const PLACE_ARCHIVED = `s.archived_at IS NOT NULL OR y.archived_at IS NOT NULL OR e.archived_at IS NOT NULL`;

// Every read has an ORDER BY, so that the index, and with it the order of
// equal scores, does not depend on how the engine happens to walk a table.
const ITEMS_SQL = `SELECT 'note' AS type, n.id AS id, n.kind, n.title, n.updated_at AS version, n.subject_id,
    n.folder_id, n.assignment_id, CASE WHEN n.archived_at IS NOT NULL THEN 1 ELSE 0 END AS archived
  FROM note n
UNION ALL
SELECT 'assignment' AS type, a.id AS id, 'assignment' AS kind, a.title, a.updated_at AS version, a.subject_id,
    NULL AS folder_id, NULL AS assignment_id, 0 AS archived
  FROM assignment a
ORDER BY type DESC, id`;

const PLACES_SQL = `SELECT s.id, s.name, s.color, y.name AS year_name, e.name AS education_name,
    CASE WHEN ${PLACE_ARCHIVED} THEN 1 ELSE 0 END AS archived
  FROM subject s ${PLACE_JOINS}
  ORDER BY s.id`;

// The owner decides subject, folder and assignment; an owner that no longer
// exists leaves no subject, and the inner join drops the file.
const FILES_SQL = `SELECT f.id, f.file_name, f.version, f.owner_type, f.owner_id, f.subject_id, ${PLACE_COLUMNS},
    f.folder_id, f.assignment_id, oa.title AS assignment_title,
    CASE WHEN ${PLACE_ARCHIVED} THEN 1 ELSE 0 END AS archived
  FROM (
    SELECT a.id, a.file_name, a.owner_type, a.owner_id, COALESCE(t.updated_at, a.created_at) AS version,
      CASE a.owner_type WHEN 'subject' THEN a.owner_id WHEN 'folder' THEN fo.subject_id
        WHEN 'note' THEN n.subject_id WHEN 'assignment' THEN asg.subject_id END AS subject_id,
      CASE a.owner_type WHEN 'folder' THEN a.owner_id WHEN 'note' THEN n.folder_id END AS folder_id,
      CASE a.owner_type WHEN 'assignment' THEN a.owner_id WHEN 'note' THEN n.assignment_id END AS assignment_id
    FROM attachment a
    LEFT JOIN attachment_text t ON t.attachment_id = a.id
    LEFT JOIN folder fo ON a.owner_type = 'folder' AND fo.id = a.owner_id
    LEFT JOIN note n ON a.owner_type = 'note' AND n.id = a.owner_id
    LEFT JOIN assignment asg ON a.owner_type = 'assignment' AND asg.id = a.owner_id
  ) f
  JOIN subject s ON s.id = f.subject_id ${PLACE_JOINS}
  LEFT JOIN assignment oa ON oa.id = f.assignment_id
  ORDER BY f.id`;

// A term's subject is optional; without one the term belongs to the glossary.
const TERMS_SQL = `SELECT t.id, t.name, t.updated_at AS version, s.id AS subject_id, ${PLACE_COLUMNS},
    t.definition || char(10) || t.explanation || char(10) || t.example || char(10) || t.related AS text
  FROM term t
  LEFT JOIN subject s ON s.id = t.subject_id
  LEFT JOIN school_year y ON y.id = s.school_year_id
  LEFT JOIN education e ON e.id = y.education_id
  ORDER BY t.id`;

export function readItems(): Promise<ItemRow[]> {
  return query<ItemRow>(ITEMS_SQL);
}

export function readPlaces(): Promise<PlaceRow[]> {
  return query<PlaceRow>(PLACES_SQL);
}

export function readFiles(): Promise<FileRow[]> {
  return query<FileRow>(FILES_SQL);
}

export function readTerms(): Promise<TermRow[]> {
  return query<TermRow>(TERMS_SQL);
}

export function readFolders(): Promise<FolderRow[]> {
  return query<FolderRow>('SELECT id, parent_id, name FROM folder ORDER BY id');
}

export function readNoteTags(): Promise<TagRow[]> {
  return query<TagRow>('SELECT nt.note_id, t.name FROM note_tag nt JOIN tag t ON t.id = nt.tag_id ORDER BY nt.note_id, t.name');
}

/** The body texts of these notes. */
export function readNoteTexts(ids: readonly string[]): Promise<TextRow[]> {
  return queryByIds<TextRow>((marks) => `SELECT id, content_text AS text FROM note WHERE id IN (${marks})`, ids);
}

/** The body texts of these assignments: title and description. */
export function readAssignmentTexts(ids: readonly string[]): Promise<TextRow[]> {
  return queryByIds<TextRow>((marks) => `SELECT id, title || ' ' || description AS text FROM assignment WHERE id IN (${marks})`, ids);
}

/**
 * The extracted texts of these files, at most ATTACHMENT_TEXT_LIMIT characters
 * each (what the indexer stores; a text stored longer by an older version is
 * cut the same); a file without one is missing.
 */
export function readFileTexts(ids: readonly string[]): Promise<TextRow[]> {
  return queryByIds<TextRow>(
    (marks) => `SELECT attachment_id AS id, substr(text, 1, ${ATTACHMENT_TEXT_LIMIT}) AS text FROM attachment_text WHERE attachment_id IN (${marks})`,
    ids,
  );
}

export interface SavedNoteRow {
  id: string;
  version: string;
  text: string;
}

/** Notes saved at or after `since` (an ISO time), with their body texts. */
export function readNotesSavedSince(since: string): Promise<SavedNoteRow[]> {
  return query<SavedNoteRow>(
    'SELECT id, updated_at AS version, content_text AS text FROM note WHERE updated_at >= ? ORDER BY updated_at, id',
    [since],
  );
}
