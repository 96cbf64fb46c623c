// Word documents through mammoth's raw-text reading. mammoth opens the
// archive itself, so it gets one whose entries were already read within
// their bounds.

import { boundedArchive } from '../zipEntries';

/** The raw text of a .docx file; throws for an archive that is not one or is too large inside. */
export async function docxText(bytes: Uint8Array): Promise<string> {
  const archive = await boundedArchive(bytes);
  const { default: mammoth } = await import('mammoth');
  // The browser build reads `arrayBuffer`, the Node build (the tests) `buffer`.
  const input = { arrayBuffer: archive, buffer: archive } as unknown as Parameters<typeof mammoth.extractRawText>[0];
  const result = await mammoth.extractRawText(input);
  return result.value;
}
