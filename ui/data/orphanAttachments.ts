// Attachments name their owner without a foreign key, so deleting a note,
// assignment, folder or subject (or anything above them) leaves their rows
// behind. Every delete of such an owner runs the clean-up afterwards.
//
// The bytes go through the attachment store (on the desktop into the trash);
// tests may put another remover in its place, or none, which leaves orphans
// in place rather than dropping rows whose bytes would then never be trashed.

import { removeStoredFile } from './attachmentStore';
import { query, writeBatch } from './db';

export interface AttachmentRow {
  id: string;
  owner_type: string;
  owner_id: string;
  file_name: string;
  mime: string;
  size: number;
  storage_path: string;
  created_at: string;
}

/** Takes one orphan's bytes away; failures are the remover's own to ignore. */
export type OrphanFileRemover = (row: AttachmentRow) => Promise<void>;

let removeFile: OrphanFileRemover | null = (row) => removeStoredFile(row.storage_path);

/** Tests put their own remover in place of the store's; null leaves orphans alone. */
export function setOrphanFileRemover(remover: OrphanFileRemover | null): void {
  removeFile = remover;
}

const ORPHANS_SQL = `SELECT * FROM attachment a WHERE
(a.owner_type = 'note' AND NOT EXISTS (SELECT 1 FROM note WHERE id = a.owner_id))
OR (a.owner_type = 'assignment' AND NOT EXISTS (SELECT 1 FROM assignment WHERE id = a.owner_id))
OR (a.owner_type = 'folder' AND NOT EXISTS (SELECT 1 FROM folder WHERE id = a.owner_id))
OR (a.owner_type = 'subject' AND NOT EXISTS (SELECT 1 FROM subject WHERE id = a.owner_id))`;

/**
 * Removes every attachment whose owner no longer exists: the bytes of each
 * first (failures ignored; bytes left behind are harmless), then all rows in
 * one batch. An owner type this version does not know is never an orphan.
 */
export async function cleanupOrphanAttachments(): Promise<void> {
  const remover = removeFile;
  if (!remover) return;
  const orphans = await query<AttachmentRow>(ORPHANS_SQL);
  for (const row of orphans) {
    try {
      await remover(row);
    } catch {
      // The row goes in any case; a file left in the folder does no harm.
    }
  }
  await writeBatch(...orphans.map((row) => ['DELETE FROM attachment WHERE id = ?', [row.id]] as const));
}
