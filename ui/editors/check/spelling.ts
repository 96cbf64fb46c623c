// The spelling check of one text against a word test: addresses, e-mail and
// file names are masked first, then each word not skipped by the rules below
// (too short, digits, all capitals, parts of abbreviations, names in
// mid-sentence, the never-flag list) is asked for. Suggestions are not
// fetched here: the panel asks for them when it shows a finding.
// A word before a full stop is asked for with the stop too: the dictionary
// knows abbreviations such as "kr." and "osv." only with theirs.

import type { Finding } from './findings';
import { isSentenceStart } from './sentences';
import { NEVER_FLAGGED } from './wordLists';

export interface Speller {
  /** Whether the dictionary accepts the word. */
  spell(word: string): boolean;
}

export const SPELLING_MESSAGE = 'Ordet findes ikke i ordlisten.';

const MASKED = [
  /\S+@\S+/g,
  /(?:\bhttps?:\/\/|\bwww)\S*/gi,
  /\S*\.(?:dk|com|org|net|pdf|docx?|pptx?|xlsx?)\b/gi,
];
const WORD = /[\p{L}\p{N}\u00AD]+(?:['’-][\p{L}\p{N}]+)*/gu;
const LETTER = /\p{L}/u;

/** The text with addresses, e-mail and file names turned into spaces of the same length. */
export function maskAddresses(text: string): string {
  return MASKED.reduce((masked, pattern) => masked.replace(pattern, (m) => ' '.repeat(m.length)), text);
}

/** The form given to the dictionary: no soft hyphens, ’ as '. */
export function comparedForm(word: string): string {
  return word.replace(/\u00AD/g, '').replace(/’/g, "'");
}

function skipped(text: string, form: string, from: number, to: number): boolean {
  if (form.length < 2 || /\d/.test(form)) return true;
  if (form === form.toUpperCase()) return true;
  if (form.length <= 4) {
    if (text[to] === '.' && LETTER.test(text[to + 1] ?? '')) return true;
    if (text[from - 1] === '.' && LETTER.test(text[from - 2] ?? '')) return true;
  }
  if (form[0] !== form[0].toLowerCase() && !isSentenceStart(text, from)) return true;
  return NEVER_FLAGGED.has(form.toLowerCase());
}

function known(speller: Speller, form: string, beforeStop: boolean): boolean {
  return speller.spell(form) || (beforeStop && speller.spell(`${form}.`));
}

// Spelling findings, each with an empty suggestion list that marks it as a dictionary finding.
function findingsIn(masked: string, speller: Speller): Finding[] {
  const out: Finding[] = [];
  for (const m of masked.matchAll(WORD)) {
    const from = m.index!;
    const to = from + m[0].length;
    const form = comparedForm(m[0]);
    if (skipped(masked, form, from, to) || known(speller, form, masked[to] === '.')) continue;
    out.push({ from, to, kind: 'spelling', message: SPELLING_MESSAGE, suggestions: [] });
  }
  return out;
}

// Only where the capital rule would speak: a stop, spaces and a small letter
// after a word of 3 letters or more. The stop is found first and the word
// read back by hand, which costs far less than a pattern tried at every letter.
const STOP_BEFORE_SMALL = /\. +\p{Ll}/gu;

// The offsets of full stops that end a word the dictionary knows only with
// its stop ("stk."): such a stop ends no sentence, so the page drops the
// capital-letter finding after it.
function stopsIn(masked: string, speller: Speller): number[] {
  const stops: number[] = [];
  for (const m of masked.matchAll(STOP_BEFORE_SMALL)) {
    const stop = m.index!;
    let start = stop;
    while (start > 0 && LETTER.test(masked[start - 1])) start--;
    const word = masked.slice(start, stop);
    if (word.length >= 3 && !speller.spell(word) && speller.spell(`${word}.`)) stops.push(stop);
  }
  return stops;
}

/** What the dictionary makes of one text. */
export interface TextSpelling {
  findings: Finding[];
  abbreviationStops: number[];
}

export function spellingOfText(text: string, speller: Speller): TextSpelling {
  const masked = maskAddresses(text);
  return { findings: findingsIn(masked, speller), abbreviationStops: stopsIn(masked, speller) };
}

/** A speller that asks `spell` once per word and remembers the answer. */
export function cachedSpeller(spell: (word: string) => boolean): Speller {
  const known = new Map<string, boolean>();
  return {
    spell(word) {
      let answer = known.get(word);
      if (answer === undefined) known.set(word, (answer = spell(word)));
      return answer;
    },
  };
}
