// Office and OpenDocument archives opened for their text, after the sizes
// their directory declares pass the shell's check. An archive that lies
// about them still meets the indexer's time limit per file.

import type JSZip from 'jszip';
import { checkZipSizes } from '../zipSizes';

/** The archive opened after its sizes passed the check; throws for anything that is not one. */
export async function openZip(bytes: Uint8Array): Promise<JSZip> {
  checkZipSizes(bytes);
  const { default: JSZipClass } = await import('jszip');
  return JSZipClass.loadAsync(bytes);
}

/** The text of one entry, or null when the archive has none of that name. */
export async function entryText(zip: JSZip, name: string): Promise<string | null> {
  const entry = zip.file(name);
  return entry ? entry.async('string') : null;
}
