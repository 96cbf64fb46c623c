// Word documents through mammoth's raw-text reading. mammoth opens the
// archive itself, so its sizes are checked here first.

import { checkZipSizes } from '../zipSizes';

/** The raw text of a .docx file; throws for an archive that is not one or is too large inside. */
export async function docxText(bytes: Uint8Array): Promise<string> {
  checkZipSizes(bytes);
  const { default: mammoth } = await import('mammoth');
  const copy = bytes.slice().buffer;
  // The browser build reads `arrayBuffer`, the Node build (the tests) `buffer`.
  const input = { arrayBuffer: copy, buffer: copy } as unknown as Parameters<typeof mammoth.extractRawText>[0];
  const result = await mammoth.extractRawText(input);
  return result.value;
}
