// School years of an education. Deleting one takes its subjects and all below
// them through the foreign keys.

import { repairActiveContext } from './activeContext';
import { nowIso, newId, query, queryOne, writeBatch } from './db';
import { cleanupOrphanAttachments } from './orphanAttachments';
import { fileNamesOfSubjects } from './ownedFiles';

export interface YearRow {
  id: string;
  education_id: string;
  name: string;
  sort: number;
  archived_at: string | null;
  created_at: string;
  updated_at: string;
  education_name: string;
  education_archived_at: string | null;
}

/** A year row with its education's name and archive time. */
export const YEAR_SELECT =
  'SELECT y.*, e.name AS education_name, e.archived_at AS education_archived_at FROM school_year y JOIN education e ON e.id = y.education_id';

/** Every year of every education, archived ones included; callers filter. */
export function listYears(): Promise<YearRow[]> {
  return query<YearRow>(`${YEAR_SELECT} ORDER BY e.sort, e.created_at, y.sort, y.created_at`);
}

export function getYear(id: string): Promise<YearRow | null> {
  return queryOne<YearRow>(`${YEAR_SELECT} WHERE y.id = ?`, [id]);
}

/** A new year after the education's last one; the sort number is taken in the insert itself. */
export async function createYear(educationId: string, name: string): Promise<string> {
  const id = newId();
  const now = nowIso();
  await writeBatch([
    `INSERT INTO school_year (id, education_id, name, sort, created_at, updated_at)
      SELECT ?1, ?2, ?3, COALESCE(MAX(sort), 0) + 1, ?4, ?4 FROM school_year WHERE education_id = ?2`,
    [id, educationId, name.trim(), now],
  ]);
  return id;
}

export function renameYear(id: string, name: string): Promise<void> {
  return writeBatch(['UPDATE school_year SET name = ?, updated_at = ? WHERE id = ?', [name.trim(), nowIso(), id]]);
}

export function setYearArchived(id: string, archived: boolean): Promise<void> {
  const now = nowIso();
  return writeBatch([
    'UPDATE school_year SET archived_at = ?, updated_at = ? WHERE id = ?',
    [archived ? now : null, now, id],
  ]);
}

/** Deletes the year and all below it, then the orphaned files, then repairs the active pair. */
export async function deleteYear(id: string): Promise<void> {
  await writeBatch(['DELETE FROM school_year WHERE id = ?', [id]]);
  await cleanupOrphanAttachments();
  await repairActiveContext();
}

export interface YearContents {
  subjects: number;
  notes: number;
  assignments: number;
  /** Calendar events tied to the year's assignments, which go with them. */
  planEvents: number;
  /** Names of the files of its subjects, in Danish order. */
  files: string[];
}

const YEAR_SUBJECTS = 'SELECT id FROM subject WHERE school_year_id = ?1';

export async function countYearContents(id: string): Promise<YearContents> {
  const [row, files] = await Promise.all([
    queryOne<Omit<YearContents, 'files'>>(
      `SELECT
        (SELECT COUNT(*) FROM subject WHERE school_year_id = ?1) AS subjects,
        (SELECT COUNT(*) FROM note WHERE subject_id IN (${YEAR_SUBJECTS})) AS notes,
        (SELECT COUNT(*) FROM assignment WHERE subject_id IN (${YEAR_SUBJECTS})) AS assignments,
        (SELECT COUNT(*) FROM plan_event WHERE assignment_id IN (SELECT id FROM assignment WHERE subject_id IN (${YEAR_SUBJECTS}))) AS planEvents`,
      [id],
    ),
    fileNamesOfSubjects(YEAR_SUBJECTS, [id]),
  ]);
  return { ...(row ?? { subjects: 0, notes: 0, assignments: 0, planEvents: 0 }), files };
}
