// The stored files that belong, through any owner, to a set of subjects:
// what a delete of an education, a year or a subject takes with it, so its
// confirmation can name them.

import { compareDanish } from './danishSort';
import { query, type SqlValue } from './db';

/**
 * File names, in Danish order, of every attachment owned by one of the
 * subjects `subjectIds` selects (an SQL query of subject ids over `params`),
 * or by their folders, notes or assignments.
 */
export async function fileNamesOfSubjects(subjectIds: string, params: readonly SqlValue[]): Promise<string[]> {
  const rows = await query<{ file_name: string }>(
    `WITH subjects(id) AS (${subjectIds})
    SELECT file_name FROM attachment
      WHERE (owner_type = 'subject' AND owner_id IN (SELECT id FROM subjects))
        OR (owner_type = 'folder' AND owner_id IN (SELECT id FROM folder WHERE subject_id IN (SELECT id FROM subjects)))
        OR (owner_type = 'note' AND owner_id IN (SELECT id FROM note WHERE subject_id IN (SELECT id FROM subjects)))
        OR (owner_type = 'assignment' AND owner_id IN (SELECT id FROM assignment WHERE subject_id IN (SELECT id FROM subjects)))`,
    params,
  );
  return rows.map((row) => row.file_name).sort(compareDanish);
}
