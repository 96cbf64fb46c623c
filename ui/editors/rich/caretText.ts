// The text around the caret, which the assignment page ranks related notes by.

import type { Node as PMNode } from '@tiptap/pm/model';

const BEFORE = 700;
const AFTER = 200;

/** From 700 positions before `pos` to 200 after, blocks on their own lines, atoms as a space. */
export function textAroundCaret(doc: PMNode, pos: number): string {
  const from = Math.max(0, pos - BEFORE);
  const to = Math.min(doc.content.size, pos + AFTER);
  return doc.textBetween(from, to, '\n', ' ');
}
