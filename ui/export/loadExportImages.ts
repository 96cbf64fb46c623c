// The pictures of an export, read from the attachment store. PNG and JPEG go
// in as they are, their size read from the file's header (no decoding);
// other types are drawn once and re-encoded as PNG. A JPEG that asks to be
// turned (a phone's photo taken upright) is drawn turned, as the screen shows
// it, and stays a JPEG: PDF and PowerPoint would show its bytes sideways. A
// picture that cannot be loaded is skipped: the writers print a placeholder,
// the export goes on.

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

/** The orientation tag of the EXIF block whose TIFF header starts at `tiff`; 1 (as stored) without one. */
function exifOrientation(bytes: Uint8Array, tiff: number, end: number): number {
  const little = bytes[tiff] === 0x49 && bytes[tiff + 1] === 0x49;
  if (!little && !(bytes[tiff] === 0x4d && bytes[tiff + 1] === 0x4d)) return 1;
  const read16 = (at: number) => (little ? bytes[at] | (bytes[at + 1] << 8) : u16(bytes, at));
  const read32 = (at: number) => (little ? ((bytes[at + 3] << 24) >>> 0) + (bytes[at + 2] << 16) + (bytes[at + 1] << 8) + bytes[at] : u32(bytes, at));
  const directory = tiff + read32(tiff + 4);
  if (directory + 2 > end) return 1;
  const entries = read16(directory);
  for (let entry = directory + 2, k = 0; k < entries && entry + 12 <= end; k += 1, entry += 12) {
    if (read16(entry) !== 0x0112) continue;
    const value = read16(entry + 8);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

const EXIF = [0x45, 0x78, 0x69, 0x66, 0x00, 0x00];

/** A JPEG's EXIF orientation (1 to 8): 1 when it is shown as stored, also when the file says nothing. */
export function jpegOrientation(bytes: Uint8Array): number {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return 1;
  let at = 2;
  while (at + 4 <= bytes.length && bytes[at] === 0xff) {
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      at += 1;
      continue;
    }
    // The picture's data begins: the tag comes before it or not at all.
    if (marker === 0xda) return 1;
    const end = Math.min(bytes.length, at + 2 + u16(bytes, at + 2));
    if (marker === 0xe1 && EXIF.every((byte, k) => bytes[at + 4 + k] === byte)) return exifOrientation(bytes, at + 10, end);
    at = end;
  }
  return 1;
}

/** A vector picture has no pixels of its own: it is drawn this many px on its long side, a slide's full width. */
const VECTOR_LONG_SIDE = 1920;

/**
 * The picture drawn once as the page draws it (turned by its EXIF
 * orientation, SVG included, which createImageBitmap does not read) and
 * encoded as `type`. Rejects when the page cannot draw it.
 */
async function redrawn(bytes: Uint8Array, mime: string, type: ExportPicture['type']): Promise<ExportPicture> {
  const address = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: mime }));
  const image = new Image();
  const canvas = document.createElement('canvas');
  try {
    image.src = address;
    await image.decode();
    const vector = mime === 'image/svg+xml';
    const scale = vector ? VECTOR_LONG_SIDE / Math.max(image.naturalWidth, image.naturalHeight) : 1;
    const w = Math.round(image.naturalWidth * scale);
    const h = Math.round(image.naturalHeight * scale);
    if (!(w > 0 && h > 0)) throw new Error('the picture has no size');
    canvas.width = w;
    canvas.height = h;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2d canvas');
    context.drawImage(image, 0, 0, w, h);
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, type === 'JPEG' ? 'image/jpeg' : 'image/png', 0.92));
    if (!blob) throw new Error('the picture could not be encoded');
    return { type, w, h, bytes: new Uint8Array(await blob.arrayBuffer()) };
  } finally {
    // The decoded photo and the canvas as large as it go at once, not at the
    // next collection: a deck's photos are drawn one after another.
    canvas.width = 0;
    canvas.height = 0;
    image.removeAttribute('src');
    URL.revokeObjectURL(address);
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
      if (header?.type === 'JPEG' && jpegOrientation(bytes) !== 1) pictures.set(id, await redrawn(bytes, 'image/jpeg', 'JPEG'));
      else pictures.set(id, header ? { ...header, bytes } : await redrawn(bytes, row.mime, 'PNG'));
    } catch (error) {
      console.warn('Image skipped in export', id, error);
    }
  }
  return pictures;
}
