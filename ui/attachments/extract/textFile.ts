// Plain text files carry no encoding; most are UTF-8, but older Windows
// programs still save Windows-1252, where æ, ø and å are not valid UTF-8.

/** The text of a plain text file: UTF-8, or Windows-1252 when UTF-8 does not fit. */
export function decodeTextFile(bytes: Uint8Array): string {
  const utf8 = new TextDecoder('utf-8').decode(bytes);
  return utf8.includes('\uFFFD') ? new TextDecoder('windows-1252').decode(bytes) : utf8;
}
