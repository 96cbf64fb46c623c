// Text XML 1.0 can hold, for every writer of XML files (Word, workbooks).

/** The text with control characters (but tab, line feed and carriage return), lone surrogate halves and U+FFFE/U+FFFF removed. */
export function xmlSafe(text: string): string {
  return text.replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '');
}
