// The text read out of each attachment, one row per file, with how the
// reading went. The indexer writes it; search and the viewer read it.

import { nowIso, query, queryOne, writeBatch } from './db';
import { cutText } from './textCut';

/** Most characters (UTF-16 units) of one file's text that are kept. */
export const ATTACHMENT_TEXT_LIMIT = 500_000;

export type AttachmentTextStatus = 'ok' | 'empty' | 'failed' | 'unsupported';

export interface UnindexedFile {
  id: string;
  storage_path: string;
  file_name: string;
  mime: string;
}

// Besides files never read, two kinds are read again because this version
// can read them where an older one could not: images and the newer Office
// and OpenDocument formats once marked unsupported, and PDFs whose pages
// were all scans before pages were recognised.
const UNINDEXED_SQL = `SELECT a.id, a.storage_path, a.file_name, a.mime
  FROM attachment a
  LEFT JOIN attachment_text t ON t.attachment_id = a.id
  WHERE t.attachment_id IS NULL
    OR (t.status = 'unsupported' AND (
      (a.mime LIKE 'image/%' AND a.mime != 'image/svg+xml')
      OR a.file_name LIKE '%.xlsx' OR a.file_name LIKE '%.odt' OR a.file_name LIKE '%.odp' OR a.file_name LIKE '%.ods'))
    OR (t.status = 'ok' AND t.text = '' AND a.mime = 'application/pdf')
  ORDER BY a.created_at DESC`;

/** The files still to read, newest first. */
export function listUnindexedFiles(): Promise<UnindexedFile[]> {
  return query<UnindexedFile>(UNINDEXED_SQL);
}

/**
 * Stores a file's text (cut to ATTACHMENT_TEXT_LIMIT) and status. Selecting
 * from `attachment` makes it store nothing for a file deleted meanwhile.
 */
export async function saveAttachmentText(id: string, text: string, status: AttachmentTextStatus): Promise<void> {
  await writeBatch([
    `INSERT OR REPLACE INTO attachment_text (attachment_id, text, status, updated_at)
SELECT id, ?, ?, ? FROM attachment WHERE id = ?`,
    [cutText(text, ATTACHMENT_TEXT_LIMIT), status, nowIso(), id],
  ]);
}

export interface AttachmentText {
  text: string;
  status: AttachmentTextStatus;
}

/** A file's stored text and status, or null when it has not been read. */
export function getAttachmentText(id: string): Promise<AttachmentText | null> {
  return queryOne<AttachmentText>('SELECT text, status FROM attachment_text WHERE attachment_id = ?', [id]);
}

/** Every stored text that is not empty. */
export function listAttachmentTexts(): Promise<Array<{ attachment_id: string; text: string }>> {
  return query("SELECT attachment_id, text FROM attachment_text WHERE text != ''");
}
