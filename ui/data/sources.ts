// The source library and the links between assignments and sources. The
// formatting of sources and citations lives with the rich-text editor.

import { nowIso, newId, query, writeBatch, type SqlValue, type StatementPair } from './db';

export const SOURCE_FIELDS = ['kind', 'title', 'authors', 'year', 'publisher', 'container', 'url', 'pages', 'accessed', 'note'] as const;

export type SourceField = (typeof SOURCE_FIELDS)[number];

export type SourceFields = Partial<Record<Exclude<SourceField, 'accessed'>, string>> & { accessed?: string | null };

export interface SourceRow {
  id: string;
  kind: string;
  title: string;
  authors: string;
  year: string;
  publisher: string;
  container: string;
  url: string;
  pages: string;
  accessed: string | null;
  note: string;
  created_at: string;
  updated_at: string;
}

export function listSources(): Promise<SourceRow[]> {
  return query<SourceRow>('SELECT * FROM source ORDER BY updated_at DESC');
}

/** The assignment's sources in the order they were linked. */
export function listAssignmentSources(assignmentId: string): Promise<SourceRow[]> {
  return query<SourceRow>(
    'SELECT s.* FROM source s JOIN assignment_source a ON a.source_id = s.id WHERE a.assignment_id = ? ORDER BY a.created_at',
    [assignmentId],
  );
}

/** `accessed` as given or NULL; every other field as trimmed text. */
function fieldValue(field: SourceField, value: string | null | undefined): SqlValue {
  if (field === 'accessed') return value ?? null;
  return String(value).trim();
}

/**
 * Inserts the source, and links it to the assignment in the same transaction
 * when one is given. A missing kind is 'web'; other missing texts are empty.
 */
export async function createSource(fields: SourceFields, assignmentId?: string | null): Promise<string> {
  const id = newId();
  const now = nowIso();
  const values = SOURCE_FIELDS.map((field) => {
    const value = fields[field];
    if (value === undefined || value === null) return field === 'kind' ? 'web' : field === 'accessed' ? null : '';
    return fieldValue(field, value);
  });
  const statements: StatementPair[] = [
    [
      `INSERT INTO source (id, ${SOURCE_FIELDS.join(', ')}, created_at, updated_at) VALUES (?, ${SOURCE_FIELDS.map(() => '?').join(', ')}, ?, ?)`,
      [id, ...values, now, now],
    ],
  ];
  if (assignmentId) {
    statements.push(['INSERT INTO assignment_source (assignment_id, source_id, created_at) VALUES (?, ?, ?)', [assignmentId, id, now]]);
  }
  await writeBatch(...statements);
  return id;
}

/** Sets the source fields present in the patch and `updated_at`; a patch with none writes nothing. */
export async function updateSource(id: string, patch: SourceFields): Promise<void> {
  const fields = SOURCE_FIELDS.filter((field) => patch[field] !== undefined);
  if (fields.length === 0) return;
  await writeBatch([
    `UPDATE source SET ${fields.map((field) => `${field} = ?`).join(', ')}, updated_at = ? WHERE id = ?`,
    [...fields.map((field) => fieldValue(field, patch[field])), nowIso(), id],
  ]);
}

/** A second link of the same pair keeps the first and its time. */
export function linkSourceToAssignment(assignmentId: string, sourceId: string): Promise<void> {
  return writeBatch([
    'INSERT OR IGNORE INTO assignment_source (assignment_id, source_id, created_at) VALUES (?, ?, ?)',
    [assignmentId, sourceId, nowIso()],
  ]);
}

export function unlinkSourceFromAssignment(assignmentId: string, sourceId: string): Promise<void> {
  return writeBatch(['DELETE FROM assignment_source WHERE assignment_id = ? AND source_id = ?', [assignmentId, sourceId]]);
}

/** Citations in texts keep the id and fall back to their stored label. */
export function deleteSource(id: string): Promise<void> {
  return writeBatch(['DELETE FROM source WHERE id = ?', [id]]);
}
