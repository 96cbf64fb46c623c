// Educations: the top of the hierarchy. Deleting one takes its years and
// everything below them, and its plan events, through the foreign keys.

import { repairActiveContext } from './activeContext';
import { nowIso, newId, query, queryOne, writeBatch } from './db';
import { cleanupOrphanAttachments } from './orphanAttachments';
import { fileNamesOfSubjects } from './ownedFiles';

export interface EducationRow {
  id: string;
  name: string;
  sort: number;
  archived_at: string | null;
  created_at: string;
  updated_at: string;
}

export function listEducations(includeArchived = true): Promise<EducationRow[]> {
  const where = includeArchived ? '' : ' WHERE archived_at IS NULL';
  return query<EducationRow>(`SELECT * FROM education${where} ORDER BY sort, created_at`);
}

export function getEducation(id: string): Promise<EducationRow | null> {
  return queryOne<EducationRow>('SELECT * FROM education WHERE id = ?', [id]);
}

/** A new education after the last one. The sort number is taken in the insert itself, so two quick creates never share it. */
export async function createEducation(name: string): Promise<string> {
  const id = newId();
  const now = nowIso();
  await writeBatch([
    'INSERT INTO education (id, name, sort, created_at, updated_at) SELECT ?, ?, COALESCE(MAX(sort), 0) + 1, ?, ? FROM education',
    [id, name.trim(), now, now],
  ]);
  return id;
}

export function renameEducation(id: string, name: string): Promise<void> {
  return writeBatch(['UPDATE education SET name = ?, updated_at = ? WHERE id = ?', [name.trim(), nowIso(), id]]);
}

export function setEducationArchived(id: string, archived: boolean): Promise<void> {
  const now = nowIso();
  return writeBatch([
    'UPDATE education SET archived_at = ?, updated_at = ? WHERE id = ?',
    [archived ? now : null, now, id],
  ]);
}

/** Deletes the education and all below it, then the orphaned files, then repairs the active pair. */
export async function deleteEducation(id: string): Promise<void> {
  await writeBatch(['DELETE FROM education WHERE id = ?', [id]]);
  await cleanupOrphanAttachments();
  await repairActiveContext();
}

export interface EducationContents {
  years: number;
  subjects: number;
  notes: number;
  assignments: number;
  /** The education's calendar events, which go with it. */
  planEvents: number;
  /** Names of the files of its subjects, in Danish order. */
  files: string[];
}

const EDUCATION_SUBJECTS = 'SELECT s.id FROM subject s JOIN school_year y ON y.id = s.school_year_id WHERE y.education_id = ?1';

/** What a delete would take with it; notes count archived and assignment-owned ones too. */
export async function countEducationContents(id: string): Promise<EducationContents> {
  const [row, files] = await Promise.all([
    queryOne<Omit<EducationContents, 'files'>>(
      `SELECT
        (SELECT COUNT(*) FROM school_year WHERE education_id = ?1) AS years,
        (SELECT COUNT(*) FROM subject WHERE id IN (${EDUCATION_SUBJECTS})) AS subjects,
        (SELECT COUNT(*) FROM note WHERE subject_id IN (${EDUCATION_SUBJECTS})) AS notes,
        (SELECT COUNT(*) FROM assignment WHERE subject_id IN (${EDUCATION_SUBJECTS})) AS assignments,
        (SELECT COUNT(*) FROM plan_event WHERE education_id = ?1) AS planEvents`,
      [id],
    ),
    fileNamesOfSubjects(EDUCATION_SUBJECTS, [id]),
  ]);
  return { ...(row ?? { years: 0, subjects: 0, notes: 0, assignments: 0, planEvents: 0 }), files };
}
