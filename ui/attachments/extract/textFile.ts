// The text of plain text files, in the encoding their bytes are in.

import { textCharset } from '../../data/textCharset';

/** The text of a plain text file: UTF-8, or Windows-1252 when UTF-8 does not fit. */
export function decodeTextFile(bytes: Uint8Array): string {
  return new TextDecoder(textCharset(bytes)).decode(bytes);
}
