// The hand-written Danish rules: fixed spellings, repeated words, phrases,
// verb forms after modals and pronouns, comparisons, capitals, spacing and
// long sentences. Pure and synchronous: it runs on every check.

import { byFrom, type Finding } from './findings';
import { isSentenceStart } from './sentences';
import {
  ABBREVIATIONS,
  ADVERBS,
  FIXED_SPELLINGS,
  IRREGULAR_PRESENT,
  LONG_SENTENCE_WORDS,
  MODALS,
  NOUN_VERBS,
  PHRASES,
  PRONOUNS,
  VERBS,
} from './wordLists';

interface Word {
  text: string;
  lower: string;
  from: number;
  to: number;
}

const WORD = /[\p{L}\u00AD]+(?:['’-][\p{L}\u00AD]+)*/gu;
const NOT_REPEATED = new Set(['at', 'der', 'så']);

function wordsOf(text: string): Word[] {
  return [...text.matchAll(WORD)].map((m) => ({
    text: m[0],
    lower: m[0].toLowerCase(),
    from: m.index!,
    to: m.index! + m[0].length,
  }));
}

const startsUpper = (s: string) => s[0] !== s[0].toLowerCase();
const capitalised = (s: string, like: string) => (startsUpper(like) ? s[0].toUpperCase() + s.slice(1) : s);

/** Whether only spaces or no-break spaces (at least one) stand between `from` and `to`. */
function onlySpaces(text: string, from: number, to: number): boolean {
  if (to <= from) return false;
  for (let i = from; i < to; i++) {
    const c = text.charCodeAt(i);
    if (c !== 0x20 && c !== 0xa0) return false;
  }
  return true;
}

function wordRules(text: string, words: Word[], out: Finding[]): void {
  const adjacent = (a: Word | undefined, b: Word | undefined): b is Word => !!a && !!b && onlySpaces(text, a.to, b.from);
  words.forEach((word, i) => {
    const right = FIXED_SPELLINGS.get(word.lower);
    if (right !== undefined) {
      out.push({ ...span(word), kind: 'spelling', message: `Skrives “${right}”.`, fix: capitalised(right, word.text) });
    }
    const next = words[i + 1];
    if (!adjacent(word, next)) return;

    if (word.lower === next.lower && !NOT_REPEATED.has(word.lower)) {
      out.push({ from: word.to, to: next.to, kind: 'style', message: `“${word.text}” står to gange.`, fix: '' });
    }

    const phrase = PHRASES.get(`${word.lower} ${next.lower}`);
    if (phrase) {
      out.push({ from: word.from, to: next.to, kind: 'grammar', message: phrase.message, fix: capitalised(phrase.fix, word.text) });
    }

    if (MODALS.has(word.lower)) {
      const skipped = ADVERBS.has(next.lower) && adjacent(next, words[i + 2]);
      const at = skipped ? i + 2 : i + 1;
      const candidate = words[at];
      const stem = candidate.lower.slice(0, -1);
      const after = words[at + 1];
      const nounVerb =
        skipped && NOUN_VERBS.has(stem) && adjacent(candidate, after) && (after.lower === 'en' || after.lower === 'et');
      if (candidate.lower.endsWith('r') && (VERBS.has(stem) || nounVerb)) {
        out.push({
          ...span(candidate),
          kind: 'grammar',
          message: `Efter “${word.lower}” skal udsagnsordet stå uden nutids-r.`,
          fix: candidate.text.slice(0, -1),
        });
      }
    }

    if (PRONOUNS.has(word.lower) && isSentenceStart(text, word.from) && (VERBS.has(next.lower) || NOUN_VERBS.has(next.lower))) {
      // "værer", "haver" and the like are no Danish: these take their own present form.
      const irregular = IRREGULAR_PRESENT.get(next.lower);
      out.push({
        ...span(next),
        kind: 'grammar',
        message: 'Udsagnsordet mangler nutids-r.',
        fix: irregular ? capitalised(irregular, next.text) : `${next.text}r`,
      });
    }
  });
}

const span = (w: Word) => ({ from: w.from, to: w.to });

// Each pattern finds its sign first and looks behind it by hand: lookbehinds
// tried at every position of a long text cost more than the rest together.
const COMPARISON = /ere en (?:mig|dig|ham|hende|os|jer|dem|jeg|du|han|hun)(?!\p{L})/gu;
const CAPITAL_AFTER_STOP = /[.!?] +(\p{Ll})/gu;
const SPACES_IN_A_ROW = /(?<=\S) {2,}(?=\S)/g;
const SPACE_BEFORE_SIGN = / +(?=[,.;:!?](?:\s|$))/g;
const NO_SPACE_AFTER = /[,;](?=\p{L})/gu;
const SENTENCE = /[^.!?]+[.!?]*/g;
const LETTER = /\p{L}/u;
const LETTER_OR_DIGIT = /[\p{L}\d]/u;

export const CAPITAL_AFTER_STOP_MESSAGE = 'Stort begyndelsesbogstav efter punktum.';

const isLetter = (c: string | undefined) => c !== undefined && LETTER.test(c);

/** The run of letters that ends at `end`. */
function wordBefore(text: string, end: number): string {
  let start = end;
  while (start > 0 && isLetter(text[start - 1])) start--;
  return text.slice(start, end);
}

function textRules(text: string, out: Finding[]): void {
  for (const m of text.matchAll(COMPARISON)) {
    const at = m.index! + 4;
    out.push({ from: at, to: at + 2, kind: 'grammar', message: 'Ved sammenligning skrives “end”.', fix: 'end' });
  }
  for (const m of text.matchAll(CAPITAL_AFTER_STOP)) {
    const sign = m.index!;
    if (text[sign - 1] !== ')') {
      const word = wordBefore(text, sign);
      if (word.length < 3 || ABBREVIATIONS.has(word.toLowerCase())) continue;
    }
    const at = sign + m[0].length - m[1].length;
    out.push({
      from: at,
      to: at + m[1].length,
      kind: 'punctuation',
      message: CAPITAL_AFTER_STOP_MESSAGE,
      fix: m[1].toUpperCase(),
    });
  }
  for (const m of text.matchAll(SPACES_IN_A_ROW)) {
    out.push({ from: m.index!, to: m.index! + m[0].length, kind: 'punctuation', message: 'Der er flere mellemrum i træk.', fix: ' ' });
  }
  for (const m of text.matchAll(SPACE_BEFORE_SIGN)) {
    const before = text[m.index! - 1];
    if (before === undefined || (before !== ')' && !LETTER_OR_DIGIT.test(before))) continue;
    out.push({ from: m.index!, to: m.index! + m[0].length, kind: 'punctuation', message: 'Intet mellemrum før tegnet.', fix: '' });
  }
  for (const m of text.matchAll(NO_SPACE_AFTER)) {
    if (!isLetter(text[m.index! - 1])) continue;
    out.push({
      from: m.index!,
      to: m.index! + 1,
      kind: 'punctuation',
      message: 'Der mangler et mellemrum efter tegnet.',
      fix: `${m[0]} `,
    });
  }
  for (const m of text.matchAll(SENTENCE)) {
    const count = m[0].match(WORD)?.length ?? 0;
    if (count <= LONG_SENTENCE_WORDS) continue;
    const lead = m[0].length - m[0].trimStart().length;
    const trail = m[0].length - m[0].trimEnd().length;
    out.push({
      from: m.index! + lead,
      to: m.index! + m[0].length - trail,
      kind: 'style',
      message: `Lang sætning (${count} ord). Overvej at dele den.`,
    });
  }
}

/** The findings of the grammar, punctuation and style rules, sorted by `from`. */
export function grammarCheck(text: string): Finding[] {
  const out: Finding[] = [];
  wordRules(text, wordsOf(text), out);
  textRules(text, out);
  return out.sort(byFrom);
}
