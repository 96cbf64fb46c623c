// Photos in formats the web views do not all show (HEIC/HEIF, TIFF, AVIF)
// are stored as JPEG at most 3000 px on their longest side, on white. Where
// the page cannot decode such a file it is refused with the reason, rather
// than stored as a picture no editor could show.

import { UserFacingError } from './failures';

export const IMAGE_MAX_SIDE = 3000;
export const JPEG_QUALITY = 0.9;

const CONVERTED_TYPES = new Set([
  'image/heic', 'image/heif', 'image/heic-sequence', 'image/heif-sequence', 'image/tiff', 'image/avif',
]);
const CONVERTED_NAME = /\.(heic|heif|tiff?|avif)$/i;

export const UNREADABLE_IMAGE_MESSAGE =
  'Billedet kunne ikke læses her (fx HEIC eller TIFF). Gem det som JPEG eller PNG, og prøv igen.';

/** Whether a file is one of the formats stored as JPEG instead. */
export function needsNormalizing(file: { name: string; type: string }): boolean {
  return CONVERTED_TYPES.has(file.type.toLowerCase()) || CONVERTED_NAME.test(file.name);
}

/** The canvas size for an image of the given size: scaled down to the longest side, never up. */
export function normalizedSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, IMAGE_MAX_SIDE / Math.max(width, height));
  return { width: Math.round(width * scale), height: Math.round(height * scale) };
}

/** The JPEG's name: the file's name without its last extension ("Billede" when nothing is left), then ".jpg". */
export function jpegName(name: string): string {
  const dot = name.lastIndexOf('.');
  const stem = dot > 0 ? name.slice(0, dot) : dot === 0 ? '' : name;
  return `${stem || 'Billede'}.jpg`;
}

/** Draws a decoded image as a JPEG blob, or null when the page's encoder gives nothing. */
export type ImageEncoder = (file: File) => Promise<Blob | null>;

async function encodeInPage(file: File): Promise<Blob | null> {
  const url = URL.createObjectURL(file);
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const size = normalizedSize(image.naturalWidth, image.naturalHeight);
    const canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext('2d');
    if (!context) return null;
    context.fillStyle = '#fff';
    context.fillRect(0, 0, size.width, size.height);
    context.drawImage(image, 0, 0, size.width, size.height);
    return await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', JPEG_QUALITY));
  } finally {
    URL.revokeObjectURL(url);
  }
}

/**
 * The file as it is stored: the same file for every format but the converted
 * ones, which become a JPEG. Rejects with UNREADABLE_IMAGE_MESSAGE when the
 * page cannot decode one of them.
 */
export async function normalizeImage(file: File, encode: ImageEncoder = encodeInPage): Promise<File> {
  if (!needsNormalizing(file)) return file;
  let blob: Blob | null;
  try {
    blob = await encode(file);
  } catch (error) {
    console.error('Billedet kunne ikke omsættes', error);
    throw new UserFacingError(UNREADABLE_IMAGE_MESSAGE);
  }
  if (!blob) return file;
  return new File([blob], jpegName(file.name), { type: 'image/jpeg' });
}
