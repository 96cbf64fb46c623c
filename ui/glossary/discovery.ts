// Glossary discovery: terms the student has written down in the notes
// (definition lines and sentences, bold or highlighted words, headings, long
// words frequent in one subject), scored and kept per subject. What one note
// yields is kept by its id and change time, so a reload after one note
// changed reads only that note again.

import { compareDanish } from '../data/danishSort';
import { cutText } from '../data/textCut';
import { GLOSSARY_GENERIC_WORDS, GLOSSARY_STOPWORDS } from './glossaryWords';

/** Words never counted as long words: the small and the everyday ones in one set. */
const NEVER_LONG = new Set([...GLOSSARY_STOPWORDS, ...GLOSSARY_GENERIC_WORDS]);

export interface DiscoveryNote {
  id: string;
  title: string;
  text: string;
  /** Rich-text JSON of note and document kinds; empty for every other kind. */
  json: string;
  subjectId: string;
  subjectName: string;
  subjectColor: string;
  topic: string;
  /** The note's change time; with the id it keys what the note yields. */
  updatedAt?: string;
}

export interface DiscoveredTerm {
  key: string;
  name: string;
  subjectId: string;
  subjectName: string;
  subjectColor: string;
  topic: string;
  definition: string;
  sentence: string;
  noteIds: string[];
  score: number;
}

export interface DiscoveryOptions {
  /** Lower-cased names of saved terms. */
  known: ReadonlySet<string>;
  /** Dismissed keys. */
  hidden: ReadonlySet<string>;
  perSubject?: number;
}

// Danish has no casing rules of its own beyond the Unicode defaults, so the
// plain lower-casing is the Danish one, and many times faster than asking for
// the locale on every word.
const lower = (text: string) => text.toLowerCase();
const SENTENCE_MAX = 240;
const DEFINITION_POINTS = 6;
const EMPHASIS_POINTS = 4;
const MIN_SCORE = 4;
const LONG_WORD = 8;

const WORD = /^\p{L}[\p{L}-]*$/u;

/** One to three words of letters and hyphens, not framed by small words; one word is long and not everyday. */
export function isTermLike(text: string): boolean {
  const trimmed = text.trim();
  if (trimmed === '' || trimmed.length > 40) return false;
  const words = trimmed.split(/\s+/);
  if (words.length > 3 || !words.every((word) => WORD.test(word))) return false;
  if (GLOSSARY_STOPWORDS.has(lower(words[0])) || GLOSSARY_STOPWORDS.has(lower(words[words.length - 1]))) return false;
  if (words.length === 1) return words[0].length >= 4 && !GLOSSARY_GENERIC_WORDS.has(lower(words[0]));
  return true;
}

/** Pieces after ".", "!" or "?" and blanks, and at line breaks; only those longer than three characters. */
export function sentencesOf(text: string): string[] {
  // A splitting pattern with a look-behind cost a tenth of a whole discovery
  // run; this one only finds where a break starts, and the scan extends it.
  const found: string[] = [];
  const length = text.length;
  let start = 0;
  const keep = (end: number) => {
    const piece = text.slice(start, end).trim();
    if (piece.length > 3) found.push(piece);
  };
  SENTENCE_BREAK.lastIndex = 0;
  for (let match = SENTENCE_BREAK.exec(text); match; match = SENTENCE_BREAK.exec(text)) {
    const lineBreak = isLineBreak(text.charCodeAt(match.index));
    const from = lineBreak ? match.index : match.index + 1;
    let end = from + 1;
    while (end < length && (lineBreak ? isLineBreak(text.charCodeAt(end)) : isBlank(text.charCodeAt(end)))) end += 1;
    keep(from);
    start = end;
    SENTENCE_BREAK.lastIndex = end;
  }
  keep(length);
  return found;
}

const SENTENCE_BREAK = /[.!?][ \t\u00a0]|[\r\n]/g;
const isLineBreak = (code: number) => code === 0x0a || code === 0x0d;
const isBlank = (code: number) => code === 0x20 || code === 0x09 || code === 0xa0;

interface RichNode {
  type?: string;
  text?: string;
  marks?: Array<{ type?: string }>;
  content?: RichNode[];
}

function nodeText(node: RichNode): string {
  if (typeof node.text === 'string') return node.text;
  return (node.content ?? []).map(nodeText).join('');
}

const EMPHASIS_FRAME = /^[\s:.,;!?()"“”„]+|[\s:.,;!?()"“”„]+$/g;

/** Short headings and bold or highlighted text (not code) of a rich-text document; none for unreadable JSON. */
export function emphasisedPhrases(json: string): string[] {
  if (!json) return [];
  let root: RichNode;
  try {
    root = JSON.parse(json) as RichNode;
  } catch {
    return [];
  }
  const found: string[] = [];
  const walk = (node: RichNode) => {
    if (!node || typeof node !== 'object') return;
    if (node.type === 'heading') {
      const text = nodeText(node).trim();
      if (text && text.split(/\s+/).length <= 3) found.push(text);
      return;
    }
    if (node.type === 'text' && typeof node.text === 'string') {
      const marks = (node.marks ?? []).map((mark) => mark?.type);
      if ((marks.includes('bold') || marks.includes('highlight')) && !marks.includes('code')) {
        const text = node.text.replace(EMPHASIS_FRAME, '');
        if (text) found.push(text);
      }
      return;
    }
    if (Array.isArray(node.content)) node.content.forEach(walk);
  };
  walk(root);
  return found;
}

export interface FoundDefinition {
  name: string;
  context: string;
}

const DEFINITION_LINE = /^\s*(?:[-•*]\s*)?(\p{L}[\p{L} \t-]{2,40}?)\s*[:–—]\s+\S.{5,}$/u;
// No verb is a prefix of another, so the leftmost match is the verb met first.
const DEFINITION_VERB = / (?:er|betyder|kaldes|defineres som|dækker over|beskriver|handler om|refers to|is|means) /g;
const LEADING_ARTICLE = /^(?:en|et|den|det|de|the|a|an) /i;
const DEFINING_START = /^(?:en|et|når|hvor|hvis|det|den|de|at|a|an|the|when) /i;
const NAMING_END =
  /(?:^|\s)(?:kaldes|kaldet|hedder|betegnes som)\s+(?:(?:det|dette|den|for) )?["“”„]?(\p{L}[\p{L}-]{3,}(?: \p{L}[\p{L}-]{2,})?)["“”„]?[.,!?]?$/iu;

function definitionLine(line: string): FoundDefinition | null {
  const match = DEFINITION_LINE.exec(line);
  if (!match) return null;
  const name = match[1].trim();
  if (!isTermLike(name) || name.split(/\s+/).some((word) => GLOSSARY_STOPWORDS.has(lower(word)))) return null;
  return { name, context: line.trim().replace(/^[-•*]\s*/, '') };
}

// A name is at most 40 characters, after an article of at most 4: a verb
// further in cannot follow a name, so only the sentence's start is searched.
const VERB_REACH = 44;
const VERB_WINDOW = VERB_REACH + 16;

function definitionSentence(sentence: string): FoundDefinition | null {
  const folded = lower(sentence.slice(0, VERB_WINDOW));
  DEFINITION_VERB.lastIndex = 1;
  const found = DEFINITION_VERB.exec(folded);
  if (!found || found.index > VERB_REACH) return null;
  const at = found.index;
  const verb = found[0];
  const name = sentence.slice(0, at).replace(LEADING_ARTICLE, '');
  const rest = sentence.slice(at + verb.length);
  if (!isTermLike(name) || rest.length <= 6) return null;
  if ((verb === ' er ' || verb === ' is ') && !DEFINING_START.test(rest)) return null;
  return { name: name.trim(), context: sentence };
}

const NAMING_VERB = /kalde[st]|hedder|betegnes/gi;

function namingSentence(sentence: string): FoundDefinition | null {
  // The naming verb stands near the end; most sentences have none at all.
  NAMING_VERB.lastIndex = Math.max(0, sentence.length - 120);
  if (!NAMING_VERB.test(sentence)) return null;
  const match = NAMING_END.exec(sentence);
  if (!match || !isTermLike(match[1])) return null;
  return { name: match[1], context: sentence };
}

const DEFINITION_MARK = /[:–—]/g;

/** Definition lines, definition sentences and naming sentences of a plain text. */
export function definitionsOf(text: string, sentences: readonly string[] = sentencesOf(text)): FoundDefinition[] {
  const found: FoundDefinition[] = [];
  // Only a line with a colon or a dash can be a definition line: each such
  // line is cut out around its first one, the rest of the text never split.
  DEFINITION_MARK.lastIndex = 0;
  for (let mark = DEFINITION_MARK.exec(text); mark; mark = DEFINITION_MARK.exec(text)) {
    const start = text.lastIndexOf('\n', mark.index) + 1;
    const next = text.indexOf('\n', mark.index);
    const end = next < 0 ? text.length : next;
    const definition = definitionLine(text.slice(start, end > start && text.charCodeAt(end - 1) === 0x0d && next >= 0 ? end - 1 : end));
    if (definition) found.push(definition);
    if (next < 0) break;
    DEFINITION_MARK.lastIndex = next + 1;
  }
  for (const sentence of sentences) {
    for (const definition of [definitionSentence(sentence), namingSentence(sentence)]) {
      if (definition) found.push(definition);
    }
  }
  return found;
}

/** What one note yields, independent of every other note. */
interface NoteYield {
  /** Names already cleaned and known to be term-like, with their keys. */
  definitions: Array<FoundName & { context: string }>;
  phrases: FoundName[];
  /** Long words by their number in the run's word list: occurrences and the written form kept. */
  words: NoteWords;
  sentences: string[];
}

const LETTER = /\p{L}/u;
const HYPHEN = 0x2d;

/** Letters by code: ASCII and Latin-1 at once, anything else through the Unicode property. */
function isLetterCode(code: number): boolean {
  if (code < 0x80) return (code >= 0x61 && code <= 0x7a) || (code >= 0x41 && code <= 0x5a);
  if (code <= 0xff) return code >= 0xc0 && code !== 0xd7 && code !== 0xf7;
  return LETTER.test(String.fromCharCode(code));
}

/**
 * Calls `visit` with every word of at least `min` characters: a letter, then
 * letters or hyphens, ending in a letter. A hand-written scan, because this
 * reads every character of every note and a pattern's match objects cost
 * several times more.
 */
function forEachLongWord(text: string, min: number, visit: (word: string) => void): void {
  const length = text.length;
  let i = 0;
  while (i < length) {
    if (!isLetterCode(text.charCodeAt(i))) {
      i += 1;
      continue;
    }
    const start = i;
    let lastLetter = i;
    i += 1;
    while (i < length) {
      const code = text.charCodeAt(i);
      if (isLetterCode(code)) lastLetter = i;
      else if (code !== HYPHEN) break;
      i += 1;
    }
    if (lastLetter + 1 - start >= min) visit(text.slice(start, lastLetter + 1));
    i = lastLetter + 1;
  }
}

function startsLowerCase(word: string): boolean {
  const code = word.charCodeAt(0);
  if (code < 0x80) return code >= 0x61 && code <= 0x7a;
  const first = word.charAt(0);
  return first === lower(first) && first !== first.toLocaleUpperCase('da');
}

/** A note's long words as parallel lists; `at` finds a word's place, built when first asked. */
interface NoteWords {
  ids: number[];
  counts: number[];
  forms: string[];
  at?: Map<number, number>;
}

function placeOf(words: NoteWords, id: number): number {
  if (!words.at) {
    words.at = new Map();
    words.ids.forEach((wordId, place) => words.at!.set(wordId, place));
  }
  return words.at.get(id)!;
}

const NEVER = -1;

/**
 * Numbers for the lower-cased long words of one discovery run, so the counts
 * over all notes are lists indexed by number instead of maps keyed by text.
 */
class WordList {
  private readonly numbers = new Map<string, number>([...NEVER_LONG].map((word) => [word, NEVER]));
  private size = 0;
  /** Per word number while one note is read: its place in that note's lists plus one. */
  private place: Int32Array = new Int32Array(1024);

  get length(): number {
    return this.size;
  }

  wordsOf(text: string): NoteWords {
    const ids: number[] = [];
    const counts: number[] = [];
    const forms: string[] = [];
    forEachLongWord(text, LONG_WORD, (form) => {
      const key = lower(form);
      let id = this.numbers.get(key);
      if (id === NEVER) return;
      if (id === undefined) {
        id = this.size;
        this.size += 1;
        this.numbers.set(key, id);
        if (id >= this.place.length) {
          const grown = new Int32Array(this.place.length * 2);
          grown.set(this.place);
          this.place = grown;
        }
      }
      const at = this.place[id];
      if (at === 0) {
        ids.push(id);
        counts.push(1);
        forms.push(form);
        this.place[id] = ids.length;
      } else {
        counts[at - 1] += 1;
        if (startsLowerCase(form)) forms[at - 1] = form;
      }
    });
    for (const id of ids) this.place[id] = 0;
    return { ids, counts, forms };
  }
}

/** A list of counts by word number that grows as the word list does. */
function grownTo(list: Int32Array, size: number): Int32Array {
  if (size <= list.length) return list;
  const grown = new Int32Array(Math.max(size, list.length * 2));
  grown.set(list);
  return grown;
}

function yieldOf(note: DiscoveryNote, wordList: WordList): NoteYield {
  const words = wordList.wordsOf(note.text);
  const sentences = sentencesOf(note.text);
  const definitions = definitionsOf(note.text, sentences).flatMap(({ name, context }) => {
    const clean = cleanName(name);
    return clean ? [{ ...clean, context }] : [];
  });
  const phrases = emphasisedPhrases(note.json).flatMap((phrase) => cleanName(phrase) ?? []);
  return { definitions, phrases, words, sentences };
}

interface FoundName {
  name: string;
  key: string;
}

/** The name with its blanks collapsed and its key, or null when it is not term-like. */
function cleanName(rawName: string): FoundName | null {
  const name = rawName.replace(/\s+/g, ' ').trim();
  return isTermLike(name) ? { name, key: lower(name) } : null;
}

interface Candidate {
  key: string;
  subject: DiscoveryNote;
  forms: Tally;
  score: number;
  definition: string;
  sentence: string;
  noteIds: Set<string>;
  topics: Tally;
}

/** Counts of values; the first is held alone, since most candidates only ever see one. */
class Tally {
  private readonly first: string;
  private firstCount = 1;
  private more: Map<string, number> | null = null;

  constructor(value: string) {
    this.first = value;
  }

  add(value: string): void {
    if (this.more) this.more.set(value, (this.more.get(value) ?? 0) + 1);
    else if (value === this.first) this.firstCount += 1;
    else this.more = new Map([[this.first, this.firstCount], [value, 1]]);
  }

  /** The value counted most often; of equals, the first counted. */
  mostFrequent(): string {
    if (!this.more) return this.first;
    let best = '';
    let bestCount = 0;
    for (const [value, count] of this.more) {
      if (count > bestCount) {
        best = value;
        bestCount = count;
      }
    }
    return best;
  }
}

function cutSentence(sentence: string): string {
  return sentence.length > SENTENCE_MAX ? `${cutText(sentence, SENTENCE_MAX - 3)}…` : sentence;
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

type Ranked = { score: number; name: string; subjectId: string };
const byRank = (a: Ranked, b: Ranked) => b.score - a.score || compareDanish(a.name, b.name);

/**
 * The first `perSubject` of each subject by score, then name, all in that
 * order. Names are compared only where a subject's cut falls inside a band of
 * equal scores, since the Danish comparison is the dearest step here.
 */
function keepPerSubject<T extends Ranked>(results: T[], perSubject: number): T[] {
  const bySubject = new Map<string, T[]>();
  for (const result of results) {
    const list = bySubject.get(result.subjectId);
    if (list) list.push(result);
    else bySubject.set(result.subjectId, [result]);
  }
  const kept: T[] = [];
  for (const list of bySubject.values()) {
    list.sort((a, b) => b.score - a.score);
    if (list.length <= perSubject) {
      kept.push(...list);
      continue;
    }
    const cutScore = list[perSubject - 1].score;
    const above = list.filter((result) => result.score > cutScore);
    const band = list.filter((result) => result.score === cutScore).sort(byRank);
    kept.push(...above, ...band.slice(0, perSubject - above.length));
  }
  return kept.sort(byRank);
}

/**
 * A discovery run that keeps each note's yield for the next run, by note id
 * and change time, and keeps the long words' counts over all notes up to
 * date by taking out what a changed note yielded before and adding what it
 * yields now, so a run after one change reads one note.
 */
export function createGlossaryDiscovery() {
  const cache = new Map<string, { stamp: string; subjectId: string; yield: NoteYield }>();
  const wordList = new WordList();
  // By word number: occurrences per subject and in all, and the ids of the
  // notes holding the word (in no order). Lists, not maps, since a first run
  // adds every word of every note here.
  const subjectWords = new Map<string, Int32Array>();
  let totals: Int32Array = new Int32Array(1024);
  const holders: string[][] = [];

  const account = (noteId: string, subjectId: string, found: NoteYield, sign: 1 | -1) => {
    const size = wordList.length;
    const counts = grownTo(subjectWords.get(subjectId) ?? new Int32Array(1024), size);
    subjectWords.set(subjectId, counts);
    totals = grownTo(totals, size);
    const { ids, counts: inNote } = found.words;
    for (let place = 0; place < ids.length; place += 1) {
      const id = ids[place];
      const count = sign * inNote[place];
      counts[id] += count;
      totals[id] += count;
      const list = holders[id];
      if (sign > 0) {
        if (list) list.push(noteId);
        else holders[id] = [noteId];
        continue;
      }
      const at = list.indexOf(noteId);
      list[at] = list[list.length - 1];
      list.pop();
    }
  };

  const noteYield = (note: DiscoveryNote): NoteYield => {
    // Without a change time the note's content is the stamp; with one, the
    // text's length guards against two saves within one millisecond.
    const stamp = note.updatedAt ? `${note.updatedAt}\u0000${note.text.length}` : `${note.text}\u0000${note.json}`;
    const kept = cache.get(note.id);
    if (kept && kept.stamp === stamp) {
      if (kept.subjectId !== note.subjectId) {
        account(note.id, kept.subjectId, kept.yield, -1);
        account(note.id, note.subjectId, kept.yield, 1);
        kept.subjectId = note.subjectId;
      }
      return kept.yield;
    }
    if (kept) account(note.id, kept.subjectId, kept.yield, -1);
    const fresh = yieldOf(note, wordList);
    account(note.id, note.subjectId, fresh, 1);
    cache.set(note.id, { stamp, subjectId: note.subjectId, yield: fresh });
    return fresh;
  };

  const discover = (notes: readonly DiscoveryNote[], { known, hidden, perSubject = 80 }: DiscoveryOptions): DiscoveredTerm[] => {
    const noteIndex = new Map<string, number>();
    notes.forEach((note, index) => noteIndex.set(note.id, index));
    for (const [id, kept] of cache) {
      if (noteIndex.has(id)) continue;
      account(id, kept.subjectId, kept.yield, -1);
      cache.delete(id);
    }

    // By subject, then key; `candidates` keeps the order they were met in.
    const bySubject = new Map<string, Map<string, Candidate>>();
    const candidates: Candidate[] = [];
    const add = (note: DiscoveryNote, { name, key }: FoundName, points: number, definition = '', sentence = '') => {
      if (known.has(key) || hidden.has(key)) return;
      let inSubject = bySubject.get(note.subjectId);
      if (!inSubject) {
        inSubject = new Map();
        bySubject.set(note.subjectId, inSubject);
      }
      let candidate = inSubject.get(key);
      if (!candidate) {
        candidate = { key, subject: note, forms: new Tally(name), score: 0, definition: '', sentence: '', noteIds: new Set(), topics: new Tally(note.topic) };
        inSubject.set(key, candidate);
        candidates.push(candidate);
      } else {
        candidate.forms.add(name);
        candidate.topics.add(note.topic);
      }
      candidate.score += points;
      if (!candidate.definition && definition) candidate.definition = definition;
      if (!candidate.sentence && sentence) candidate.sentence = sentence;
      candidate.noteIds.add(note.id);
    };

    const yields = new Map<string, NoteYield>();
    for (const note of notes) {
      const found = noteYield(note);
      yields.set(note.id, found);
      for (const definition of found.definitions) add(note, definition, DEFINITION_POINTS, definition.context, definition.context);
      for (const phrase of found.phrases) add(note, phrase, EMPHASIS_POINTS);
    }

    // Long words frequent in a subject (and, with several subjects, mostly there).
    const manySubjects = new Set(notes.map((note) => note.subjectId)).size > 1;
    // More than a quarter elsewhere keeps a word out, so one subject at most takes it.
    for (const [subjectId, counts] of subjectWords) {
      for (let id = 0; id < counts.length; id += 1) {
        const count = counts[id];
        if (count < 3 || (manySubjects && count < 0.75 * totals[id])) continue;
        // In the notes' order: the written form kept is the first met, or a later one in lower case.
        const order = holders[id].map((noteId) => noteIndex.get(noteId)!).sort((a, b) => a - b);
        let written = '';
        for (const index of order) {
          const { words } = yields.get(notes[index].id)!;
          const inNote = words.forms[placeOf(words, id)];
          if (!written || startsLowerCase(inNote)) written = inNote;
        }
        const form = cleanName(written);
        if (!form) continue;
        for (const index of order) {
          const note = notes[index];
          if (note.subjectId !== subjectId) continue;
          const { words } = yields.get(note.id)!;
          add(note, form, Math.min(words.counts[placeOf(words, id)] + 1, 5));
        }
      }
    }

    const results: Array<DiscoveredTerm & { written: string; candidate: Candidate }> = [];
    for (const candidate of candidates) {
      if (candidate.score < MIN_SCORE) continue;
      const written = candidate.forms.mostFrequent();
      const { subject } = candidate;
      results.push({
        key: candidate.key,
        name: written.charAt(0).toLocaleUpperCase('da') + written.slice(1),
        subjectId: subject.subjectId,
        subjectName: subject.subjectName,
        subjectColor: subject.subjectColor,
        topic: candidate.topics.mostFrequent(),
        definition: candidate.definition,
        sentence: '',
        noteIds: [...candidate.noteIds],
        score: candidate.score,
        written,
        candidate,
      });
    }
    const kept = keepPerSubject(results, perSubject);
    // The example sentence is looked for only for the terms kept.
    return kept.map(({ written, candidate, ...result }) => {
      let sentence = candidate.sentence;
      if (!sentence) {
        const whole = new RegExp(`(?<!\\p{L})${escapeRegExp(written)}(?!\\p{L})`, 'iu');
        for (const id of candidate.noteIds) {
          sentence = yields.get(id)!.sentences.find((piece) => whole.test(piece)) ?? '';
          if (sentence) break;
        }
      }
      return { ...result, sentence: cutSentence(sentence) };
    });
  };
  /** Reads these notes ahead of a run (what each yields is kept), so that a run after them has little left to do. */
  const prepare = (notes: readonly DiscoveryNote[]): void => {
    for (const note of notes) noteYield(note);
  };
  return Object.assign(discover, { prepare });
}

/** One discovery run over the notes, with nothing kept for later. */
export function findGlossaryCandidates(notes: readonly DiscoveryNote[], options: DiscoveryOptions): DiscoveredTerm[] {
  return createGlossaryDiscovery()(notes, options);
}
