// Where an import's files come from: a folder picked in the page's own
// chooser or dropped, or a zip file. Each becomes a list of files read one at
// a time when the import reaches them; a zip file is read in pieces from
// where it lies, so even a big one is never held whole in the page.

import { MAX_ATTACHMENT_BYTES } from '../data/attachments';
import { UserFacingError } from '../data/failures';
import { openZipSource, ZipEntryTooLarge, type SourceEntry, type ZipSource } from '../attachments/zipEntries';
import { mimeForName } from './importFormats';
import { buildImportTree, ImportFileTooLarge, normalizePart, type ImportTree, type SourceFile } from './importTree';
import { FALLBACK_ROOT, ZIP_TOO_LARGE_MESSAGE, ZIP_UNREADABLE_MESSAGE } from './importTexts';

/** The largest zip file an import takes. */
export const MAX_IMPORT_ZIP_BYTES = 1024 * 1024 * 1024;
/** Most entries an import zip may hold: years of a school folder, far from what one archive directory costs to read. */
export const MAX_IMPORT_ZIP_ENTRIES = 100_000;

/** The file as stored: itself when the platform typed it, else a copy with its NFC name typed by its extension. */
export function typedFile(file: File, name = file.name): File {
  if (file.type && name === file.name) return file;
  return new File([file], name.normalize('NFC'), { type: file.type || mimeForName(name) });
}

/** A file the page's folder chooser or a drop gave, with its path below the chosen folder. */
export interface PickedImportFile {
  file: File;
  /** The path below the chosen folder, the chosen folder's own name first; the bare name when there is none. */
  path: string;
}

export function pickedFile(file: File): PickedImportFile {
  return { file, path: file.webkitRelativePath || file.name };
}

/** The picked files as an import lists its sources. */
export function pickedSources(files: readonly PickedImportFile[]): SourceFile[] {
  return files.map(({ file, path }) => ({ path, size: file.size, read: async () => typedFile(file) }));
}

export function readPickedFiles(files: readonly PickedImportFile[]): ImportTree {
  return buildImportTree(pickedSources(files), FALLBACK_ROOT);
}

// The letters of the DOS code page 865 that Danish names hold; every other
// byte stands for the character of the same number.
const CODE_PAGE_865: Readonly<Record<number, string>> = { 145: 'æ', 155: 'ø', 134: 'å', 146: 'Æ', 157: 'Ø', 143: 'Å', 130: 'é' };
const strictUtf8 = new TextDecoder('utf-8', { fatal: true });

/** An entry's name: UTF-8 when its bytes are valid UTF-8, else byte by byte as an old Windows wrote it. */
export function decodeEntryName(raw: Uint8Array): string {
  try {
    return strictUtf8.decode(raw);
  } catch {
    return Array.from(raw, (byte) => CODE_PAGE_865[byte] ?? String.fromCharCode(byte)).join('');
  }
}

export function fileZipSource(file: Blob): ZipSource {
  return {
    size: file.size,
    read: async (offset, length) => new Uint8Array(await file.slice(offset, offset + length).arrayBuffer()),
  };
}

const lastPart = (path: string) => path.split(/[/\\]/).filter(Boolean).pop() ?? path;

function entryFile(entry: SourceEntry): SourceFile {
  return {
    path: entry.name,
    size: entry.size,
    read: async () => {
      let bytes: Uint8Array;
      try {
        // One byte past the limit tells a file that is too large from one that just fits.
        bytes = await entry.bytes(MAX_ATTACHMENT_BYTES + 1);
      } catch (error) {
        if (error instanceof ZipEntryTooLarge) throw new ImportFileTooLarge(error.message);
        throw error;
      }
      if (bytes.length > MAX_ATTACHMENT_BYTES) throw new ImportFileTooLarge(`${entry.name}: ${bytes.length} bytes`);
      const name = normalizePart(lastPart(entry.name));
      return new File([bytes as Uint8Array<ArrayBuffer>], name, { type: mimeForName(name) });
    },
  };
}

/** The tree of a zip file, read in pieces from `source`; `fileName` names the root when the archive has no one folder. */
export async function readZipFile(source: ZipSource, fileName: string): Promise<ImportTree> {
  if (source.size > MAX_IMPORT_ZIP_BYTES) throw new UserFacingError(ZIP_TOO_LARGE_MESSAGE);
  let entries: SourceEntry[];
  try {
    entries = await openZipSource(source, { maxEntries: MAX_IMPORT_ZIP_ENTRIES, maxProduced: MAX_IMPORT_ZIP_BYTES }, decodeEntryName);
  } catch (error) {
    console.error('Import zip refused', error);
    throw new UserFacingError(ZIP_UNREADABLE_MESSAGE);
  }
  const files = entries.filter((entry) => !entry.directory).map(entryFile);
  return buildImportTree(files, fileName.replace(/\.zip$/i, ''));
}
