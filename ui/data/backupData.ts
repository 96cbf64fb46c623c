// The data operations of the backup screens: the readable JSON export of
// every table and the row counts shown beside the local data.

import { query } from './db';
import { SCHEMA_VERSION } from './schema';

/** Every table of the schema, in the export's order. */
export const EXPORT_TABLES = [
  'education',
  'school_year',
  'subject',
  'folder',
  'note',
  'assignment',
  'attachment',
  'tag',
  'note_tag',
  'assignment_link',
  'cue_card',
  'source',
  'assignment_source',
  'plan_event',
  'attachment_text',
  'term',
  'term_note',
  'setting',
] as const;

export interface ExportIdentity {
  app: string;
  appVersion: string;
}

/** All rows of all tables as one JSON text (indented by 2); file contents are not included. */
export async function exportDatabaseJson(identity: ExportIdentity, now: Date = new Date()): Promise<string> {
  const data: Record<string, unknown[]> = {};
  // One after another: the export reads a consistent enough picture without
  // holding the database for the whole run.
  for (const table of EXPORT_TABLES) data[table] = await query(`SELECT * FROM ${table}`);
  return JSON.stringify(
    { app: identity.app, appVersion: identity.appVersion, schemaVersion: SCHEMA_VERSION, exportedAt: now.toISOString(), data },
    null,
    2,
  );
}

export interface DatabaseCounts {
  educations: number;
  years: number;
  subjects: number;
  folders: number;
  notes: number;
  assignments: number;
}

/** How many educations, years, subjects, folders, notes and assignments there are, in one query. */
export async function databaseCounts(): Promise<DatabaseCounts> {
  const rows = await query<{ k: keyof DatabaseCounts; n: number }>(
    `SELECT 'educations' AS k, COUNT(*) AS n FROM education
     UNION ALL SELECT 'years', COUNT(*) FROM school_year
     UNION ALL SELECT 'subjects', COUNT(*) FROM subject
     UNION ALL SELECT 'folders', COUNT(*) FROM folder
     UNION ALL SELECT 'notes', COUNT(*) FROM note
     UNION ALL SELECT 'assignments', COUNT(*) FROM assignment`,
  );
  const counts: DatabaseCounts = { educations: 0, years: 0, subjects: 0, folders: 0, notes: 0, assignments: 0 };
  for (const row of rows) counts[row.k] = Number(row.n);
  return counts;
}
