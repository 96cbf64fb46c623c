// Every extracted text is brought to one shape before it is stored, so that
// search snippets and the viewer never show runs of blanks or empty lines.

/** Runs of spaces and tabs become one space, three or more line feeds two; the ends are trimmed. */
export function normalizeText(text: string): string {
  return text.replace(/[ \t]+/g, ' ').replace(/\n{3,}/g, '\n\n').trim();
}
