// A zip file as the pieces JSZip writes it in, never joined into one
// buffer: a stored entry comes out as views into the bytes it was given, so
// a package of photos costs the photos once, not again as the whole file.

import type JSZip from 'jszip';

/** Whether `next` starts where `part` ends in the same buffer. */
const follows = (part: Uint8Array | undefined, next: Uint8Array) =>
  part !== undefined && part.buffer === next.buffer && part.byteOffset + part.length === next.byteOffset;

/**
 * The zip's file as its parts in order (saveBytes takes them as they are).
 * JSZip hands a stored entry on in 16 kB views; views that follow one
 * another in one buffer are made one, so a photo is one part and the save
 * need not copy its pieces together again.
 */
export function zipParts(zip: JSZip, options: Omit<JSZip.JSZipGeneratorOptions<'uint8array'>, 'type'>): Promise<Uint8Array[]> {
  return new Promise((resolve, reject) => {
    const parts: Uint8Array[] = [];
    zip
      .generateInternalStream({ ...options, type: 'uint8array' })
      .on('data', (chunk) => {
        const last = parts.at(-1);
        if (follows(last, chunk)) parts[parts.length - 1] = new Uint8Array(last!.buffer, last!.byteOffset, last!.length + chunk.length);
        else parts.push(chunk);
      })
      .on('error', reject)
      .on('end', () => resolve(parts))
      .resume();
  });
}
