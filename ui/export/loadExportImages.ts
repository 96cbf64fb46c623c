// The pictures of an export, read from the attachment store. PNG and JPEG go
// in as they are, their size read from the file's header (no decoding);
// other types are drawn once and re-encoded as PNG. A picture that cannot be
// loaded is skipped: the writers print a placeholder, the export goes on.

import { getAttachment } from '../data/attachments';
import { attachmentStore } from '../data/attachmentStore';
import type { ExportPicture } from './exportDocument';

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

function u16(bytes: Uint8Array, at: number): number {
  return (bytes[at] << 8) | bytes[at + 1];
}

function u32(bytes: Uint8Array, at: number): number {
  return ((bytes[at] << 24) >>> 0) + (bytes[at + 1] << 16) + (bytes[at + 2] << 8) + bytes[at + 3];
}

/** A JPEG's size and colour components from its first start-of-frame segment; null when there is none. */
export function jpegFrame(bytes: Uint8Array): { w: number; h: number; components: number } | null {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  // Walk the segments to the first start-of-frame marker (C0-CF but C4, C8, CC).
  let at = 2;
  while (at + 9 < bytes.length) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      at += 1;
      continue;
    }
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
      const h = u16(bytes, at + 5);
      const w = u16(bytes, at + 7);
      return w > 0 && h > 0 ? { w, h, components: bytes[at + 9] } : null;
    }
    at += 2 + u16(bytes, at + 2);
  }
  return null;
}

/** A PNG's or JPEG's type and size from its header; null for any other file. */
export function pictureHeader(bytes: Uint8Array): Omit<ExportPicture, 'bytes'> | null {
  if (bytes.length >= 24 && PNG_SIGNATURE.every((byte, index) => bytes[index] === byte)) {
    const w = u32(bytes, 16);
    const h = u32(bytes, 20);
    return w > 0 && h > 0 ? { type: 'PNG', w, h } : null;
  }
  const frame = jpegFrame(bytes);
  return frame ? { type: 'JPEG', w: frame.w, h: frame.h } : null;
}

async function redrawnAsPng(bytes: Uint8Array, mime: string): Promise<ExportPicture> {
  const bitmap = await createImageBitmap(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: mime }));
  try {
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2d canvas');
    context.drawImage(bitmap, 0, 0);
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
    if (!blob) throw new Error('the picture could not be encoded');
    return { type: 'PNG', w: bitmap.width, h: bitmap.height, bytes: new Uint8Array(await blob.arrayBuffer()) };
  } finally {
    bitmap.close();
  }
}

export async function loadExportImages(ids: readonly string[]): Promise<Map<string, ExportPicture>> {
  const pictures = new Map<string, ExportPicture>();
  for (const id of ids) {
    try {
      const row = await getAttachment(id);
      if (!row) continue;
      const bytes = await attachmentStore.read(row.storage_path);
      const header = pictureHeader(bytes);
      pictures.set(id, header ? { ...header, bytes } : await redrawnAsPng(bytes, row.mime));
    } catch (error) {
      console.warn('Image skipped in export', id, error);
    }
  }
  return pictures;
}
