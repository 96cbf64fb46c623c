// A zip file as the pieces JSZip writes it in, never joined into one
// buffer: a stored entry comes out as views into the bytes it was given, so
// a package of photos costs the photos once, not again as the whole file.

import type JSZip from 'jszip';

/** The zip's file as its parts in order (saveBytes takes them as they are). */
export function zipParts(zip: JSZip, options: Omit<JSZip.JSZipGeneratorOptions<'uint8array'>, 'type'>): Promise<Uint8Array[]> {
  return new Promise((resolve, reject) => {
    const parts: Uint8Array[] = [];
    zip
      .generateInternalStream({ ...options, type: 'uint8array' })
      .on('data', (chunk) => parts.push(chunk))
      .on('error', reject)
      .on('end', () => resolve(parts))
      .resume();
  });
}
