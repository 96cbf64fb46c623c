// Where a sentence starts, shared by the grammar rules (a pronoun opening a
// sentence) and the spelling check (a capital there is no proper name).

const OPENING = new Set(['"', '“', '«', '(']);
const CLOSING = new Set(['"', '”', '»', ')']);

/**
 * Whether `index` starts a sentence: nothing before it, or a full stop,
 * exclamation or question mark, at most one closing quote or bracket, white
 * space, and at most one opening quote or bracket.
 */
export function isSentenceStart(text: string, index: number): boolean {
  if (index === 0) return true;
  let i = index;
  if (OPENING.has(text[i - 1])) i--;
  let j = i;
  while (j > 0 && /\s/.test(text[j - 1])) j--;
  if (j === i || j === 0) return false;
  if (CLOSING.has(text[j - 1])) j--;
  return j > 0 && '.!?'.includes(text[j - 1]);
}
