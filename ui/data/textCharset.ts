// Plain text files carry no encoding; most are UTF-8, but older Windows
// programs still save Windows-1252, where æ, ø and å are not valid UTF-8.

export type TextCharset = 'utf-8' | 'windows-1252';

/** The encoding a plain text file is read in: UTF-8 when its bytes are valid UTF-8, else Windows-1252. */
export function textCharset(bytes: Uint8Array): TextCharset {
  try {
    new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    return 'utf-8';
  } catch {
    return 'windows-1252';
  }
}

/**
 * The media type to give a file's bytes when the browser shows them: a text
 * type without a charset gets the one its bytes are in, so a browser tab does
 * not guess (and draw æ, ø and å as other letters). Other types stay as they are.
 */
export function typeWithCharset(mime: string, bytes: Uint8Array): string {
  if (!/^text\//i.test(mime) || /;\s*charset=/i.test(mime)) return mime;
  return `${mime};charset=${textCharset(bytes)}`;
}
