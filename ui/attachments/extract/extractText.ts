// One plain text out of a file's bytes, by kind. The readers are loaded on
// first use, so the heavy libraries are fetched only when a file of their
// kind comes along.

import type { FileKind } from './fileKind';
import { normalizeText } from './normalizeText';

async function rawText(kind: FileKind, bytes: Uint8Array, mime: string): Promise<string> {
  switch (kind) {
    case 'text':
      return (await import('./textFile')).decodeTextFile(bytes);
    case 'pdf':
      return (await import('./pdfText')).pdfText(bytes);
    case 'docx':
      return (await import('./docxText')).docxText(bytes);
    case 'pptx':
      return (await import('./officeText')).pptxText(bytes);
    case 'xlsx':
      return (await import('./officeText')).xlsxText(bytes);
    case 'odf':
      return (await import('./officeText')).odfText(bytes);
    case 'image':
      return (await import('./ocr')).imageText(bytes, mime);
  }
}

/** The normalised text of a file of that kind; may be empty; rejects when the file cannot be read. */
export async function extractText(kind: FileKind, bytes: Uint8Array, mime: string): Promise<string> {
  return normalizeText(await rawText(kind, bytes, mime));
}
