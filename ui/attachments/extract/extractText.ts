// One plain text out of a file's bytes, by kind. The readers are loaded on
// first use, so the heavy libraries are fetched only when a file of their
// kind comes along; the zip-based formats without a library are read in a
// worker.

import type { FileKind } from './fileKind';
import { normalizeText } from './normalizeText';
import { isZipTextKind, type ZipTextKind, zipTextInBackground } from './zipTextWorker';

async function rawText(kind: Exclude<FileKind, ZipTextKind>, bytes: Uint8Array, mime: string, signal?: AbortSignal): Promise<string> {
  switch (kind) {
    case 'text':
      return (await import('./textFile')).decodeTextFile(bytes);
    case 'pdf':
      return (await import('./pdfText')).pdfText(bytes, undefined, signal);
    case 'docx':
      return (await import('./docxText')).docxText(bytes);
    case 'image':
      return (await import('./ocr')).imageText(bytes, mime);
  }
}

/**
 * The normalised text of a file of that kind; may be empty; rejects when the
 * file cannot be read. `signal` ends a PDF's reading (the one reader whose
 * work a crafted file can make endless); the other readers finish.
 */
export async function extractText(kind: FileKind, bytes: Uint8Array, mime: string, signal?: AbortSignal): Promise<string> {
  if (isZipTextKind(kind)) return zipTextInBackground(kind, bytes);
  return normalizeText(await rawText(kind, bytes, mime, signal));
}
