// Subjects of a school year. Lists come back in Danish name order (numbers by
// value, Æ Ø Å after Z), which SQLite's NOCASE cannot give.

import { compareDanish, sortDanish } from './danishSort';
import { nowIso, newId, query, queryOne, writeBatch, type SqlValue, type StatementPair } from './db';
import { cleanupOrphanAttachments } from './orphanAttachments';
import { fileNamesOfSubjects } from './ownedFiles';

export interface SubjectRow {
  id: string;
  school_year_id: string;
  name: string;
  color: string;
  icon: string;
  archived_at: string | null;
  created_at: string;
  updated_at: string;
  school_year_name: string;
  year_archived_at: string | null;
  education_id: string;
  education_name: string;
  education_archived_at: string | null;
}

export interface SubjectRowWithCounts extends SubjectRow {
  /** Notes that are not archived and not owned by an assignment. */
  note_count: number;
  /** Assignments still active (not handed in). */
  assignment_count: number;
}

const SUBJECT_COLUMNS = `s.*, y.name AS school_year_name, y.archived_at AS year_archived_at,
  y.education_id AS education_id, e.name AS education_name, e.archived_at AS education_archived_at`;
const COUNT_COLUMNS = `(SELECT COUNT(*) FROM note n WHERE n.subject_id = s.id AND n.archived_at IS NULL AND n.assignment_id IS NULL) AS note_count,
  (SELECT COUNT(*) FROM assignment a WHERE a.subject_id = s.id AND a.status = 'active') AS assignment_count`;
const SUBJECT_JOINS = 'FROM subject s JOIN school_year y ON y.id = s.school_year_id JOIN education e ON e.id = y.education_id';

export async function listSubjectsForYear(yearId: string, includeArchived = false): Promise<SubjectRowWithCounts[]> {
  const archived = includeArchived ? '' : ' AND s.archived_at IS NULL';
  const rows = await query<SubjectRowWithCounts>(
    `SELECT ${SUBJECT_COLUMNS}, ${COUNT_COLUMNS} ${SUBJECT_JOINS} WHERE s.school_year_id = ?${archived} ORDER BY s.name COLLATE NOCASE`,
    [yearId],
  );
  return sortDanish(rows, 'name');
}

/**
 * Subjects whose subject, year and education are all in use, grouped by
 * education and year in their sort order and by name within a year.
 */
export async function listActiveSubjects(): Promise<SubjectRow[]> {
  const rows = await query<SubjectRow>(
    `SELECT ${SUBJECT_COLUMNS} ${SUBJECT_JOINS}
      WHERE s.archived_at IS NULL AND y.archived_at IS NULL AND e.archived_at IS NULL
      ORDER BY e.sort, y.sort, s.name COLLATE NOCASE`,
  );
  const yearRank = new Map<string, number>();
  for (const row of rows) if (!yearRank.has(row.school_year_id)) yearRank.set(row.school_year_id, yearRank.size);
  return [...rows].sort(
    (a, b) => yearRank.get(a.school_year_id)! - yearRank.get(b.school_year_id)! || compareDanish(a.name, b.name),
  );
}

export function listArchivedSubjects(): Promise<SubjectRowWithCounts[]> {
  return query<SubjectRowWithCounts>(
    `SELECT ${SUBJECT_COLUMNS}, ${COUNT_COLUMNS} ${SUBJECT_JOINS} WHERE s.archived_at IS NOT NULL ORDER BY s.archived_at DESC`,
  );
}

export function getSubject(id: string): Promise<SubjectRow | null> {
  return queryOne<SubjectRow>(`SELECT ${SUBJECT_COLUMNS} ${SUBJECT_JOINS} WHERE s.id = ?`, [id]);
}

export async function createSubject(yearId: string, name: string, color: string, icon: string): Promise<string> {
  const id = newId();
  const now = nowIso();
  await writeBatch([
    'INSERT INTO subject (id, school_year_id, name, color, icon, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
    [id, yearId, name.trim(), color, icon, now, now],
  ]);
  return id;
}

/** The columns a subject patch may change; `school_year_id` moves the subject to another year. */
export interface SubjectPatch {
  name?: string;
  color?: string;
  icon?: string;
  school_year_id?: string;
}

// Only these names ever reach the SQL text, whatever else a patch carries.
const SUBJECT_FIELDS = ['name', 'color', 'icon', 'school_year_id'] as const;

/**
 * Sets the patch's known columns and `updated_at`; a patch with none of them
 * writes nothing. A move to a year of another education takes the subject's
 * calendar events (its own and its assignments') to that education's
 * calendar in the same transaction, where they would otherwise be lost from
 * view.
 */
export async function updateSubject(id: string, patch: SubjectPatch): Promise<void> {
  const fields = SUBJECT_FIELDS.filter((field) => patch[field] !== undefined);
  if (fields.length === 0) return;
  const values: SqlValue[] = fields.map((field) => (field === 'name' ? String(patch.name).trim() : String(patch[field])));
  const now = nowIso();
  const statements: StatementPair[] = [
    [`UPDATE subject SET ${fields.map((field) => `${field} = ?`).join(', ')}, updated_at = ? WHERE id = ?`, [...values, now, id]],
  ];
  if (patch.school_year_id !== undefined) {
    statements.push([
      `UPDATE plan_event SET education_id = (SELECT education_id FROM school_year WHERE id = ?1), updated_at = ?2
        WHERE (subject_id = ?3 OR assignment_id IN (SELECT id FROM assignment WHERE subject_id = ?3))
          AND education_id != (SELECT education_id FROM school_year WHERE id = ?1)`,
      [String(patch.school_year_id), now, id],
    ]);
  }
  await writeBatch(...statements);
}

export function setSubjectArchived(id: string, archived: boolean): Promise<void> {
  const now = nowIso();
  return writeBatch([
    'UPDATE subject SET archived_at = ?, updated_at = ? WHERE id = ?',
    [archived ? now : null, now, id],
  ]);
}

/**
 * Deletes the subject with its folders, notes and assignments; its glossary
 * terms and its own plan events stay, with no subject. Then the orphaned files.
 */
export async function deleteSubject(id: string): Promise<void> {
  await writeBatch(['DELETE FROM subject WHERE id = ?', [id]]);
  await cleanupOrphanAttachments();
}

export interface SubjectContents {
  folders: number;
  notes: number;
  assignments: number;
  /** Calendar events tied to its assignments, which go with them; its other events stay, with no subject. */
  planEvents: number;
  /** Names of its files, in Danish order. */
  files: string[];
}

export async function countSubjectContents(id: string): Promise<SubjectContents> {
  const [row, files] = await Promise.all([
    queryOne<Omit<SubjectContents, 'files'>>(
      `SELECT
        (SELECT COUNT(*) FROM folder WHERE subject_id = ?1) AS folders,
        (SELECT COUNT(*) FROM note WHERE subject_id = ?1) AS notes,
        (SELECT COUNT(*) FROM assignment WHERE subject_id = ?1) AS assignments,
        (SELECT COUNT(*) FROM plan_event WHERE assignment_id IN (SELECT id FROM assignment WHERE subject_id = ?1)) AS planEvents`,
      [id],
    ),
    fileNamesOfSubjects('SELECT ?1', [id]),
  ]);
  return { ...(row ?? { folders: 0, notes: 0, assignments: 0, planEvents: 0 }), files };
}
