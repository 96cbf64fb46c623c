// The few lines of a result's text shown under its title, cut around the
// first word that matched, with the matching words marked.

import { stem, WORD_PATTERN } from './tokenize';

export interface Snippet {
  text: string;
  /** Start (inclusive) and end (exclusive) positions in `text` of the words to mark. */
  ranges: Array<[number, number]>;
}

export const SNIPPET_BEFORE = 90;
export const SNIPPET_AFTER = 180;

const WORD_CHAR = /[\p{L}\p{N}]/u;
const LEADING_WORD = /^[\p{L}\p{N}]+/u;
const TRAILING_WORD = /[\p{L}\p{N}]+$/u;

function matcher(matched: readonly string[]): (word: string) => boolean {
  return (word) => {
    const lower = word.toLowerCase();
    const stemmed = stem(lower);
    return matched.some((term) => lower.startsWith(term) || stemmed.startsWith(term));
  };
}

function isCut(text: string, at: number): boolean {
  return WORD_CHAR.test(text[at - 1] ?? '') && WORD_CHAR.test(text[at] ?? '');
}

/**
 * The part of `text` from 90 characters before the first matching word to
 * 180 after its start (the first 180 characters when none matches), cut at
 * whole words, with "…" where text was left out.
 */
export function makeSnippet(text: string, matched: readonly string[]): Snippet {
  const flat = text.replace(/\s+/g, ' ').trim();
  if (!flat) return { text: '', ranges: [] };
  const isMatch = matcher(matched);
  let first = -1;
  for (const word of flat.matchAll(WORD_PATTERN)) {
    if (isMatch(word[0])) {
      first = word.index;
      break;
    }
  }
  const start = first < 0 ? 0 : Math.max(0, first - SNIPPET_BEFORE);
  const end = Math.min(flat.length, Math.max(first, 0) + SNIPPET_AFTER);
  let window = flat.slice(start, end);
  if (start > 0 && isCut(flat, start)) window = window.replace(LEADING_WORD, '') || window;
  if (end < flat.length && isCut(flat, end)) window = window.replace(TRAILING_WORD, '') || window;
  const snippet = `${start > 0 ? '…' : ''}${window.trim()}${end < flat.length ? '…' : ''}`;
  const ranges: Array<[number, number]> = [];
  for (const word of snippet.matchAll(WORD_PATTERN)) {
    if (isMatch(word[0])) ranges.push([word.index, word.index + word[0].length]);
  }
  return { text: snippet, ranges };
}
