// The attachment table's operations, its only writers. A row names its owner
// (a note, assignment, folder or subject) without a foreign key; its bytes
// live in the attachment store under the row's storage path.

import { attachmentStore, dropAttachmentUrl } from './attachmentStore';
import { compareDanish } from './danishSort';
import { newId, nowIso, query, queryOne, writeBatch } from './db';
import { UserFacingError } from './failures';
import { needsNormalizing, normalizeImage } from './imageNormalize';
import type { AttachmentRow } from './orphanAttachments';
import { cutTextEnd } from './textCut';

export type AttachmentOwnerType = 'note' | 'assignment' | 'folder' | 'subject';

/** The largest file that may be stored, after image normalisation. */
export const MAX_ATTACHMENT_BYTES = 50 * 1024 * 1024;
export const TOO_LARGE_MESSAGE = 'Filen er for stor (maks. 50 MB).';
export const PASTED_IMAGE_NAME = 'Indsat billede';
const STORAGE_NAME_MAX = 80;

/**
 * The safe form of a file name: each run of characters that are not letters,
 * digits, ".", "_" or "-" becomes one "_", then the last 80 units remain
 * (never half of a character made of two); nothing left gives "fil".
 */
export function safeStorageName(fileName: string): string {
  const safe = cutTextEnd(fileName.replace(/[^\p{L}\p{N}._-]+/gu, '_'), STORAGE_NAME_MAX);
  return safe === '' ? 'fil' : safe;
}

export function listAttachments(ownerType: AttachmentOwnerType, ownerId: string): Promise<AttachmentRow[]> {
  return query<AttachmentRow>('SELECT * FROM attachment WHERE owner_type = ? AND owner_id = ? ORDER BY created_at', [
    ownerType,
    ownerId,
  ]);
}

/** The files of a folder, or of the subject's top level without one, by name. */
export async function listLooseFiles(subjectId: string, folderId: string | null): Promise<AttachmentRow[]> {
  const rows = folderId ? await listAttachments('folder', folderId) : await listAttachments('subject', subjectId);
  return [...rows].sort((a, b) => compareDanish(a.file_name, b.file_name));
}

export function getAttachment(id: string): Promise<AttachmentRow | null> {
  return queryOne<AttachmentRow>('SELECT * FROM attachment WHERE id = ?', [id]);
}

/** A file the host's own open dialog answered: its path, and its name as the student sees it. */
export interface ChosenFile {
  path: string;
  name: string;
}

/** A file to store: one the page holds (a drop, a paste, the preview's chooser), or one the host's dialog answered. */
export type PickedFile = File | ChosenFile;

export function isChosenFile(file: PickedFile): file is ChosenFile {
  return typeof (file as Partial<ChosenFile>).path === 'string';
}

/**
 * Stores one file for its owner and answers the new row. Rejects with
 * TOO_LARGE_MESSAGE before anything is written; when the row cannot be
 * inserted the bytes already written are taken away again.
 */
export async function addAttachment(ownerType: AttachmentOwnerType, ownerId: string, file: PickedFile): Promise<AttachmentRow> {
  if (isChosenFile(file)) return addChosenAttachment(ownerType, ownerId, file);
  const stored = await normalizeImage(file);
  if (stored.size > MAX_ATTACHMENT_BYTES) throw new UserFacingError(TOO_LARGE_MESSAGE);
  const row = newRow(ownerType, ownerId, stored.name || PASTED_IMAGE_NAME, stored.type, stored.size);
  const bytes = new Uint8Array(await stored.arrayBuffer());
  await attachmentStore.write(row.storage_path, bytes);
  return insertRow(row);
}

function newRow(ownerType: AttachmentOwnerType, ownerId: string, fileName: string, mime: string, size: number): AttachmentRow {
  const id = newId();
  return {
    id,
    owner_type: ownerType,
    owner_id: ownerId,
    file_name: fileName,
    mime: mime || 'application/octet-stream',
    size,
    storage_path: `${id}-${safeStorageName(fileName)}`,
    created_at: nowIso(),
  };
}

// The bytes are stored already; without their row they are taken away again.
async function insertRow(row: AttachmentRow): Promise<AttachmentRow> {
  try {
    await writeBatch([
      `INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at)
VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
      [row.id, row.owner_type, row.owner_id, row.file_name, row.mime, row.size, row.storage_path, row.created_at],
    ]);
  } catch (error) {
    await attachmentStore.remove(row.storage_path).catch((removal: unknown) => console.error(removal));
    throw error;
  }
  return row;
}

const takeAway = (storagePath: string) =>
  attachmentStore.remove(storagePath).catch((removal: unknown) => console.error(removal));

// The host copies the file into the store (its limit is the store's), so
// its bytes never cross the web view. A photo of a converted format is then
// read back from that copy, converted on the page and stored in its place.
async function addChosenAttachment(ownerType: AttachmentOwnerType, ownerId: string, file: ChosenFile): Promise<AttachmentRow> {
  const copy = newRow(ownerType, ownerId, file.name, '', 0);
  const copied = await attachmentStore.copyChosen(file.path, copy.storage_path);
  const row = { ...copy, mime: copied.mime || copy.mime, size: copied.size };
  if (!needsNormalizing({ name: row.file_name, type: row.mime })) return insertRow(row);
  try {
    const raw = new File([await attachmentStore.read(row.storage_path)], row.file_name, { type: row.mime });
    const stored = await normalizeImage(raw);
    if (stored === raw) return await insertRow(row);
    if (stored.size > MAX_ATTACHMENT_BYTES) throw new UserFacingError(TOO_LARGE_MESSAGE);
    const converted = { ...row, file_name: stored.name, mime: stored.type, size: stored.size };
    converted.storage_path = `${row.id}-${safeStorageName(stored.name)}`;
    await attachmentStore.write(converted.storage_path, new Uint8Array(await stored.arrayBuffer()));
    await takeAway(row.storage_path);
    return await insertRow(converted);
  } catch (error) {
    await takeAway(row.storage_path);
    throw error;
  }
}

export interface AddedFiles {
  added: AttachmentRow[];
  failed: Array<{ file: PickedFile; error: unknown }>;
}

/** Stores the files one after another; one that fails does not stop the others. */
export async function addAttachments(
  ownerType: AttachmentOwnerType,
  ownerId: string,
  files: readonly PickedFile[],
): Promise<AddedFiles> {
  const result: AddedFiles = { added: [], failed: [] };
  for (const file of files) {
    try {
      result.added.push(await addAttachment(ownerType, ownerId, file));
    } catch (error) {
      result.failed.push({ file, error });
    }
  }
  return result;
}

/** Deletes the row, then takes its bytes away (failures ignored: the row is gone either way). */
export async function deleteAttachment(id: string): Promise<void> {
  const row = await getAttachment(id);
  if (!row) return;
  await writeBatch(['DELETE FROM attachment WHERE id = ?', [id]]);
  try {
    await attachmentStore.remove(row.storage_path);
  } catch (error) {
    console.error(error);
  }
  dropAttachmentUrl(row.storage_path);
}

/** Gives the file another owner; its bytes stay where they are. */
export async function moveAttachment(id: string, ownerType: AttachmentOwnerType, ownerId: string): Promise<void> {
  await writeBatch(['UPDATE attachment SET owner_type = ?, owner_id = ? WHERE id = ?', [ownerType, ownerId, id]]);
}

export interface StorageStats {
  count: number;
  bytes: number;
}

export async function storageStats(): Promise<StorageStats> {
  const row = await queryOne<StorageStats>('SELECT COUNT(*) AS count, COALESCE(SUM(size), 0) AS bytes FROM attachment');
  return row ?? { count: 0, bytes: 0 };
}
