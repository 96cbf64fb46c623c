// The glossary page's data over the real database.
// Groups: entries (saved and found, subjects, topics, hidden keys); filtering
// and grouping; the term dialog's subject choices.

import { describe, expect, it } from 'vitest';
import { createFolder } from '../../data/folders';
import { createNote, saveNoteContent, setNoteArchived } from '../../data/notes';
import { getSetting, setSetting } from '../../data/settings';
import { createSubject, setSubjectArchived } from '../../data/subjects';
import { createTerm, linkTermToNote } from '../../data/terms';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { groupEntries, hideSuggestion, loadGlossary, parseHiddenKeys, type GlossaryEntry } from './glossaryData';
import { loadTermSubjectChoices, relatedNames } from '../../glossary/termChoices';

useTestDatabase();

async function noteWith(subjectId: string, folderId: string | null, text: string): Promise<string> {
  const id = await createNote(subjectId, folderId, 'note', 'Note');
  await saveNoteContent(id, '', text);
  return id;
}

const shown = (entries: GlossaryEntry[]) =>
  entries.map((entry) => `${entry.kind} ${entry.kind === 'saved' ? entry.term.name : entry.found.name} · ${entry.subjectName} · ${entry.topic}`);

describe('loadGlossary', () => {
  it('lists saved terms with their topic and found terms, leaving out saved names, hidden keys and archived notes', async () => {
    const { subjectId } = await makeTree();
    const lyrik = await createFolder(subjectId, null, 'Lyrik');
    const linked = await noteWith(subjectId, lyrik, 'Metafor: et billedligt udtryk');
    await noteWith(subjectId, null, 'Allegori: en udvidet metafor i teksten\nSymbol: noget der står for noget andet');
    const archived = await noteWith(subjectId, null, 'Rim: ens lyd i slutningen af ord');
    await setNoteArchived(archived, true);
    const term = await createTerm({ name: 'metafor', subject_id: subjectId });
    await linkTermToNote(term, linked);
    await createTerm({ name: 'Fri tanke' });
    await hideSuggestion('symbol');

    const data = await loadGlossary();
    expect(shown(data.entries)).toEqual([
      'saved Fri tanke · Uden fag · Generelt',
      'saved metafor · Dansk · Lyrik',
      'found Allegori · Dansk · Generelt',
    ]);
    expect(data.discoveredCount).toBe(1);
  });

  it('reads unreadable hidden keys as none, and hiding keeps the earlier keys', async () => {
    expect(parseHiddenKeys('not json')).toEqual([]);
    expect(parseHiddenKeys('{"a":1}')).toEqual([]);
    await setSetting('terms.hidden', 'broken');
    await hideSuggestion('inflation');
    await hideSuggestion('metafor');
    await hideSuggestion('inflation');
    expect(await getSetting('terms.hidden')).toBe('["inflation","metafor"]');
  });
});

describe('groupEntries', () => {
  const entry = (kind: 'saved' | 'found', name: string, subjectName: string, topic: string, definition = ''): GlossaryEntry =>
    kind === 'saved'
      ? {
          kind, subjectId: subjectName, subjectName, subjectColor: 'sky', topic,
          term: { id: name, name, definition, explanation: '', example: '', related: '', subject_id: subjectName, subject_name: subjectName, subject_color: 'sky', created_at: '', updated_at: '' },
        }
      : {
          kind, subjectId: subjectName, subjectName, subjectColor: 'sky', topic,
          found: { key: name.toLowerCase(), name, subjectId: subjectName, subjectName, subjectColor: 'sky', topic, definition, sentence: '', noteIds: [], score: 6 },
        };
  const entries = [
    entry('found', 'Allegori', 'Dansk', 'Lyrik'),
    entry('saved', 'Rim', 'Dansk', 'Lyrik'),
    entry('saved', 'Ordklasse', 'Dansk', 'Generelt'),
    entry('saved', 'Ånd', 'Dansk', 'Øvrigt'),
    entry('found', 'Inflation', 'Samfundsfag', 'Økonomi', 'Stigende priser'),
  ];
  const layout = (groups: ReturnType<typeof groupEntries>) =>
    groups.map((subject) => [subject.subjectName, subject.topics.map((topic) => [topic.topic, shown(topic.entries).map((text) => text.split(' · ')[0])])]);

  it('sorts subjects and topics the Danish way with "Generelt" last, saved before found', () => {
    expect(layout(groupEntries(entries, 'all', ''))).toEqual([
      ['Dansk', [['Lyrik', ['saved Rim', 'found Allegori']], ['Øvrigt', ['saved Ånd']], ['Generelt', ['saved Ordklasse']]]],
      ['Samfundsfag', [['Økonomi', ['found Inflation']]]],
    ]);
  });

  it('filters by subject and by text in name, definition and topic', () => {
    expect(layout(groupEntries(entries, 'Samfundsfag', ''))).toEqual([['Samfundsfag', [['Økonomi', ['found Inflation']]]]]);
    expect(layout(groupEntries(entries, 'all', '  PRISER '))).toEqual([['Samfundsfag', [['Økonomi', ['found Inflation']]]]]);
    expect(layout(groupEntries(entries, 'all', 'lyrik'))).toEqual([['Dansk', [['Lyrik', ['saved Rim', 'found Allegori']]]]]);
    expect(groupEntries(entries, 'all', 'intet')).toEqual([]);
  });
});

describe('term dialog choices', () => {
  it('keeps the subject of a term whose subject is archived', async () => {
    const { yearId, subjectId } = await makeTree();
    const old = await createSubject(yearId, 'Oldtidskundskab', 'butter', 'book');
    await setSubjectArchived(old, true);
    expect(await loadTermSubjectChoices(null)).toEqual([{ value: subjectId, label: 'Dansk · 1.g' }]);
    expect(await loadTermSubjectChoices(old)).toEqual([
      { value: subjectId, label: 'Dansk · 1.g' },
      { value: old, label: 'Oldtidskundskab · 1.g' },
    ]);
  });

  it('splits related names on commas, dropping empty parts', () => {
    expect(relatedNames(' Udbud, ,Efterspørgsel ,')).toEqual(['Udbud', 'Efterspørgsel']);
  });
});
