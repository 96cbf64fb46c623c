// What the glossary page shows: the saved terms and the terms discovered in
// the notes, each with a subject and a topic, filtered and grouped.

import { compareDanish } from '../../data/danishSort';
import { isRichText } from '../../data/noteKinds';
import { noteJsonById, noteTextsById } from '../../data/notes';
import { listNotesWithPlace, GENERAL_TOPIC, type NoteWithPlace } from '../../data/places';
import { getSetting, setSetting } from '../../data/settings';
import { listTermNoteLinks, listTerms, type TermListRow, type TermNoteLink } from '../../data/terms';
import type { DiscoveredTerm } from '../../glossary/discovery';
import type { DiscoveryListing, DiscoveryTexts } from '../../glossary/discoveryProtocol';
import { runDiscovery } from '../../glossary/runDiscovery';

export const HIDDEN_TERMS_KEY = 'terms.hidden';
export const NO_SUBJECT_NAME = 'Uden fag';
const NO_SUBJECT_COLOR = 'lavender';

export type GlossaryEntry =
  | { kind: 'saved'; term: TermListRow; subjectId: string; subjectName: string; subjectColor: string; topic: string }
  | { kind: 'found'; found: DiscoveredTerm; subjectId: string; subjectName: string; subjectColor: string; topic: string };

export interface GlossaryData {
  entries: GlossaryEntry[];
  discoveredCount: number;
  /** Note titles by id, for the notes a suggestion was found in. */
  noteTitles: Map<string, string>;
  terms: TermListRow[];
}

/** The dismissed keys; unreadable text counts as none. */
export function parseHiddenKeys(value: string | null): string[] {
  if (!value) return [];
  try {
    const parsed: unknown = JSON.parse(value);
    return Array.isArray(parsed) ? parsed.filter((key): key is string => typeof key === 'string') : [];
  } catch {
    return [];
  }
}

export async function hideSuggestion(key: string): Promise<void> {
  const hidden = parseHiddenKeys(await getSetting(HIDDEN_TERMS_KEY));
  if (!hidden.includes(key)) hidden.push(key);
  await setSetting(HIDDEN_TERMS_KEY, JSON.stringify(hidden));
}

function mostFrequent(values: readonly string[]): string | null {
  const counts = new Map<string, number>();
  for (const value of values) counts.set(value, (counts.get(value) ?? 0) + 1);
  let best: string | null = null;
  let bestCount = 0;
  for (const [value, count] of counts) {
    if (count > bestCount) [best, bestCount] = [value, count];
  }
  return best;
}

/** The most frequent topic of the term's linked notes in its subject (any subject without one); "Generelt" without any. */
export function savedTermTopic(term: TermListRow, links: readonly TermNoteLink[], notes: ReadonlyMap<string, NoteWithPlace>): string {
  const topics = links
    .filter((link) => link.term_id === term.id)
    .map((link) => notes.get(link.note_id))
    .filter((note): note is NoteWithPlace => note !== undefined && (!term.subject_id || note.place.subjectId === term.subject_id))
    .map((note) => note.place.topic);
  return mostFrequent(topics) ?? GENERAL_TOPIC;
}

export function discoveryInput(note: NoteWithPlace): DiscoveryListing {
  return {
    id: note.id,
    title: note.title,
    textLength: note.text_length ?? 0,
    jsonLength: isRichText(note.kind) ? (note.json_length ?? 0) : 0,
    subjectId: note.place.subjectId,
    subjectName: note.place.subjectName,
    subjectColor: note.place.subjectColor,
    topic: note.place.topic,
    updatedAt: note.updated_at,
  };
}

/** The texts discovery reads: every note's plain text, and the editor JSON only where emphasis counts. */
function discoveryTexts(kinds: ReadonlyMap<string, string>): DiscoveryTexts {
  return async (notes) => {
    const ids = notes.map((note) => note.id);
    const [texts, json] = await Promise.all([
      noteTextsById(ids),
      noteJsonById(ids.filter((id) => isRichText(kinds.get(id)))),
    ]);
    return new Map(ids.map((id) => [id, { text: texts.get(id) ?? '', json: json.get(id) ?? '' }]));
  };
}

export async function loadGlossary(): Promise<GlossaryData> {
  const [terms, links, notes, hiddenSetting] = await Promise.all([
    listTerms(), listTermNoteLinks(), listNotesWithPlace(), getSetting(HIDDEN_TERMS_KEY),
  ]);
  const noteById = new Map(notes.map((note) => [note.id, note]));
  // The discovery keeps each note's yield between loads, so a reload reads again only the notes that changed.
  const found = await runDiscovery(
    notes.filter((note) => !note.archived_at).map(discoveryInput),
    discoveryTexts(new Map(notes.map((note) => [note.id, note.kind]))),
    new Set(terms.map((term) => term.name.toLocaleLowerCase('da'))),
    new Set(parseHiddenKeys(hiddenSetting)),
  );
  const entries: GlossaryEntry[] = [
    ...terms.map((term): GlossaryEntry => ({
      kind: 'saved',
      term,
      subjectId: term.subject_id ?? '',
      subjectName: term.subject_id ? term.subject_name ?? NO_SUBJECT_NAME : NO_SUBJECT_NAME,
      subjectColor: term.subject_id ? term.subject_color ?? NO_SUBJECT_COLOR : NO_SUBJECT_COLOR,
      topic: savedTermTopic(term, links, noteById),
    })),
    ...found.map((item): GlossaryEntry => ({
      kind: 'found', found: item, subjectId: item.subjectId, subjectName: item.subjectName, subjectColor: item.subjectColor, topic: item.topic,
    })),
  ];
  return {
    entries,
    discoveredCount: found.length,
    noteTitles: new Map(notes.map((note) => [note.id, note.title])),
    terms,
  };
}

function searchText(entry: GlossaryEntry): string {
  const parts =
    entry.kind === 'saved'
      ? [entry.term.name, entry.term.definition, entry.term.explanation, entry.term.example, entry.topic]
      : [entry.found.name, entry.found.definition, entry.found.sentence, entry.topic];
  return parts.join(' ').toLocaleLowerCase('da');
}

export const entryName = (entry: GlossaryEntry) => (entry.kind === 'saved' ? entry.term.name : entry.found.name);

export interface TopicGroup {
  topic: string;
  entries: GlossaryEntry[];
}

export interface SubjectGroup {
  subjectId: string;
  subjectName: string;
  subjectColor: string;
  topics: TopicGroup[];
}

/** The entries that pass the subject filter ("all" or an id) and the search, by subject and topic. */
export function groupEntries(entries: readonly GlossaryEntry[], subjectFilter: string, search: string): SubjectGroup[] {
  const needle = search.trim().toLocaleLowerCase('da');
  const passing = entries.filter(
    (entry) => (subjectFilter === 'all' || entry.subjectId === subjectFilter) && (!needle || searchText(entry).includes(needle)),
  );
  const subjects = new Map<string, SubjectGroup>();
  for (const entry of passing) {
    let subject = subjects.get(entry.subjectId);
    if (!subject) {
      subject = { subjectId: entry.subjectId, subjectName: entry.subjectName, subjectColor: entry.subjectColor, topics: [] };
      subjects.set(entry.subjectId, subject);
    }
    let topic = subject.topics.find((group) => group.topic === entry.topic);
    if (!topic) subject.topics.push((topic = { topic: entry.topic, entries: [] }));
    topic.entries.push(entry);
  }
  const groups = [...subjects.values()].sort((a, b) => compareDanish(a.subjectName, b.subjectName));
  for (const subject of groups) {
    subject.topics.sort((a, b) => Number(a.topic === GENERAL_TOPIC) - Number(b.topic === GENERAL_TOPIC) || compareDanish(a.topic, b.topic));
    for (const topic of subject.topics) {
      topic.entries.sort((a, b) => Number(a.kind === 'found') - Number(b.kind === 'found') || compareDanish(entryName(a), entryName(b)));
    }
  }
  return groups;
}
