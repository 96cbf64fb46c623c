// Glossary discovery: terms the student has written down in the notes
// (definition lines and sentences, bold or highlighted words, headings, long
// words frequent in one subject), scored and kept per subject. What one note
// yields is kept by its id and change time, so a reload after one note
// changed reads only that note again.

import { compareDanish } from '../../data/danishSort';
import { cutText } from '../../data/textCut';
import { GLOSSARY_GENERIC_WORDS, GLOSSARY_STOPWORDS } from './glossaryWords';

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

const lower = (text: string) => text.toLocaleLowerCase('da');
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
  return text
    .split(/(?<=[.!?])[ \t\u00a0]+|[\r\n]+/)
    .map((piece) => piece.trim())
    .filter((piece) => piece.length > 3);
}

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
const DEFINITION_VERBS = [
  ' er ', ' betyder ', ' kaldes ', ' defineres som ', ' dækker over ', ' beskriver ', ' handler om ', ' refers to ', ' is ', ' means ',
];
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

function definitionSentence(sentence: string): FoundDefinition | null {
  const folded = lower(sentence);
  let at = -1;
  let verb = '';
  for (const candidate of DEFINITION_VERBS) {
    const index = folded.indexOf(candidate, 1);
    if (index > 0 && (at < 0 || index < at)) {
      at = index;
      verb = candidate;
    }
  }
  if (at < 0) return null;
  const name = sentence.slice(0, at).replace(LEADING_ARTICLE, '');
  const rest = sentence.slice(at + verb.length);
  if (!isTermLike(name) || rest.length <= 6) return null;
  if ((verb === ' er ' || verb === ' is ') && !DEFINING_START.test(rest)) return null;
  return { name: name.trim(), context: sentence };
}

function namingSentence(sentence: string): FoundDefinition | null {
  const match = NAMING_END.exec(sentence);
  if (!match || !isTermLike(match[1])) return null;
  return { name: match[1], context: sentence };
}

/** Definition lines, definition sentences and naming sentences of a plain text. */
export function definitionsOf(text: string): FoundDefinition[] {
  const found: FoundDefinition[] = [];
  for (const line of text.split(/\r?\n/)) {
    const definition = definitionLine(line);
    if (definition) found.push(definition);
  }
  for (const sentence of sentencesOf(text)) {
    for (const definition of [definitionSentence(sentence), namingSentence(sentence)]) {
      if (definition) found.push(definition);
    }
  }
  return found;
}

/** What one note yields, independent of every other note. */
interface NoteYield {
  definitions: FoundDefinition[];
  phrases: string[];
  /** Long words by lower-cased form: occurrences and the written form kept. */
  words: Map<string, { count: number; form: string }>;
  sentences: string[];
}

const LONG_WORDS = /\p{L}(?:[\p{L}-]*\p{L})?/gu;

function startsLowerCase(word: string): boolean {
  const first = word.charAt(0);
  return first === lower(first) && first !== first.toLocaleUpperCase('da');
}

function yieldOf(note: DiscoveryNote): NoteYield {
  const words = new Map<string, { count: number; form: string }>();
  for (const [form] of note.text.matchAll(LONG_WORDS)) {
    if (form.length < LONG_WORD) continue;
    const key = lower(form);
    if (GLOSSARY_STOPWORDS.has(key) || GLOSSARY_GENERIC_WORDS.has(key)) continue;
    const entry = words.get(key);
    if (!entry) words.set(key, { count: 1, form });
    else {
      entry.count += 1;
      if (startsLowerCase(form)) entry.form = form;
    }
  }
  return { definitions: definitionsOf(note.text), phrases: emphasisedPhrases(note.json), words, sentences: sentencesOf(note.text) };
}

interface Candidate {
  key: string;
  subject: DiscoveryNote;
  forms: Map<string, number>;
  score: number;
  definition: string;
  sentence: string;
  noteIds: Set<string>;
  topics: Map<string, number>;
}

function mostFrequent(counts: Map<string, number>): string {
  let best = '';
  let bestCount = 0;
  for (const [value, count] of counts) {
    if (count > bestCount) {
      best = value;
      bestCount = count;
    }
  }
  return best;
}

function cutSentence(sentence: string): string {
  return sentence.length > SENTENCE_MAX ? `${cutText(sentence, SENTENCE_MAX - 3)}…` : sentence;
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/** A discovery run that keeps each note's yield for the next run, by note id and change time. */
export function createGlossaryDiscovery() {
  const cache = new Map<string, { stamp: string; yield: NoteYield }>();

  const noteYield = (note: DiscoveryNote): NoteYield => {
    // Without a change time the note's content is the stamp.
    const stamp = note.updatedAt ?? `${note.text}\u0000${note.json}`;
    const kept = cache.get(note.id);
    if (kept && kept.stamp === stamp) return kept.yield;
    const fresh = yieldOf(note);
    cache.set(note.id, { stamp, yield: fresh });
    return fresh;
  };

  return function discover(notes: readonly DiscoveryNote[], { known, hidden, perSubject = 80 }: DiscoveryOptions): DiscoveredTerm[] {
    const seen = new Set(notes.map((note) => note.id));
    for (const id of cache.keys()) if (!seen.has(id)) cache.delete(id);

    const candidates = new Map<string, Candidate>();
    const add = (note: DiscoveryNote, rawName: string, points: number, definition = '', sentence = '') => {
      const name = rawName.replace(/\s+/g, ' ').trim();
      if (!isTermLike(name)) return;
      const key = lower(name);
      if (known.has(key) || hidden.has(key)) return;
      const id = `${note.subjectId}\u0000${key}`;
      let candidate = candidates.get(id);
      if (!candidate) {
        candidate = { key, subject: note, forms: new Map(), score: 0, definition: '', sentence: '', noteIds: new Set(), topics: new Map() };
        candidates.set(id, candidate);
      }
      candidate.forms.set(name, (candidate.forms.get(name) ?? 0) + 1);
      candidate.score += points;
      if (!candidate.definition && definition) candidate.definition = definition;
      if (!candidate.sentence && sentence) candidate.sentence = sentence;
      candidate.noteIds.add(note.id);
      candidate.topics.set(note.topic, (candidate.topics.get(note.topic) ?? 0) + 1);
    };

    const yields = new Map<string, NoteYield>();
    for (const note of notes) {
      const found = noteYield(note);
      yields.set(note.id, found);
      for (const { name, context } of found.definitions) add(note, name, DEFINITION_POINTS, context, context);
      for (const phrase of found.phrases) add(note, phrase, EMPHASIS_POINTS);
    }

    // Long words: counted per subject, one written form kept over all notes.
    const wordForms = new Map<string, string>();
    const wordSubjects = new Map<string, Map<string, number>>();
    for (const note of notes) {
      for (const [key, { count, form }] of yields.get(note.id)!.words) {
        const kept = wordForms.get(key);
        if (kept === undefined || startsLowerCase(form)) wordForms.set(key, form);
        let bySubject = wordSubjects.get(key);
        if (!bySubject) wordSubjects.set(key, (bySubject = new Map()));
        bySubject.set(note.subjectId, (bySubject.get(note.subjectId) ?? 0) + count);
      }
    }
    const manySubjects = new Set(notes.map((note) => note.subjectId)).size > 1;
    for (const [key, bySubject] of wordSubjects) {
      let total = 0;
      for (const count of bySubject.values()) total += count;
      for (const [subjectId, count] of bySubject) {
        if (count < 3 || (manySubjects && count < 0.75 * total)) continue;
        for (const note of notes) {
          if (note.subjectId !== subjectId) continue;
          const inNote = yields.get(note.id)!.words.get(key);
          if (inNote) add(note, wordForms.get(key)!, Math.min(inNote.count + 1, 5));
        }
      }
    }

    const results: DiscoveredTerm[] = [];
    for (const candidate of candidates.values()) {
      if (candidate.score < MIN_SCORE) continue;
      const written = mostFrequent(candidate.forms);
      const name = written.charAt(0).toLocaleUpperCase('da') + written.slice(1);
      let sentence = candidate.sentence;
      if (!sentence) {
        const whole = new RegExp(`(?<!\\p{L})${escapeRegExp(written)}(?!\\p{L})`, 'iu');
        for (const id of candidate.noteIds) {
          sentence = yields.get(id)!.sentences.find((piece) => whole.test(piece)) ?? '';
          if (sentence) break;
        }
      }
      const { subject } = candidate;
      results.push({
        key: candidate.key,
        name,
        subjectId: subject.subjectId,
        subjectName: subject.subjectName,
        subjectColor: subject.subjectColor,
        topic: mostFrequent(candidate.topics),
        definition: candidate.definition,
        sentence: cutSentence(sentence),
        noteIds: [...candidate.noteIds],
        score: candidate.score,
      });
    }
    results.sort((a, b) => b.score - a.score || compareDanish(a.name, b.name));
    const perSubjectCount = new Map<string, number>();
    return results.filter((result) => {
      const count = (perSubjectCount.get(result.subjectId) ?? 0) + 1;
      perSubjectCount.set(result.subjectId, count);
      return count <= perSubject;
    });
  };
}

/** One discovery run over the notes, with nothing kept for later. */
export function findGlossaryCandidates(notes: readonly DiscoveryNote[], options: DiscoveryOptions): DiscoveredTerm[] {
  return createGlossaryDiscovery()(notes, options);
}
