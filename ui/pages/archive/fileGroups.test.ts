// The archive's file types and groups.
// Groups: the type table; filtering by subject, type and text; grouping and order.

import { describe, expect, it } from 'vitest';
import type { FileWithPlace } from '../../data/places';
import { fileType, groupFiles } from './fileGroups';

describe('fileType', () => {
  it.each([
    ['rapport.PDF', 'application/octet-stream', 'pdf'],
    ['scan', 'application/pdf', 'pdf'],
    ['foto.jpg', 'image/jpeg', 'image'],
    ['billede', 'image/png', 'image'], // no dot: typed by media type
    ['noter', 'text/plain', 'other'],
    ['noter.md', 'text/markdown', 'doc'],
    ['stil.docx', 'application/octet-stream', 'doc'],
    ['data.csv', 'text/csv', 'sheet'],
    ['tal.numbers', 'application/octet-stream', 'sheet'],
    ['oplæg.key', 'application/octet-stream', 'slides'],
    ['arkiv.tar.gz', 'application/gzip', 'other'],
    ['.pdf.zip', 'application/zip', 'other'],
  ])('%s (%s) is %s', (name, mime, type) => {
    expect(fileType(name, mime)).toBe(type);
  });
});

let stamp = 100;
function file(name: string, subject: string, topic: string, where = '', mime = 'application/pdf'): FileWithPlace {
  stamp -= 1;
  return {
    id: name, owner_type: 'note', owner_id: 'o', file_name: name, mime, size: 10, storage_path: name,
    created_at: `2026-12-01T10:00:${stamp}.000Z`, noteId: null, assignmentId: null,
    place: { subjectId: subject, subjectName: subject, subjectColor: 'sky', yearName: '1.g', topic, where },
  };
}

describe('groupFiles', () => {
  const files = [
    file('nyest.pdf', 'Dansk', 'Kapitel 4', 'Noter'),
    file('logo.png', 'Dansk', 'Generelt', '', 'image/png'),
    file('ældre.pdf', 'Dansk', 'Kapitel 4', 'Noter'),
    file('celle.pdf', 'Biologi', 'Celler'),
    file('ark.xlsx', 'Dansk', 'Analyse', '', 'application/octet-stream'),
  ];
  const texts = new Map([['celle.pdf', 'mitokondriet er cellens kraftværk']]);
  const layout = (groups: ReturnType<typeof groupFiles>) =>
    groups.map((subject) => [subject.label, subject.topics.map((topic) => [topic.topic, topic.files.map((one) => one.file_name)])]);

  it('groups by subject label and topic, "Generelt" last, newest first inside a topic', () => {
    expect(layout(groupFiles(files, texts, { search: '', subjectId: 'all', type: 'all' }))).toEqual([
      ['Biologi · 1.g', [['Celler', ['celle.pdf']]]],
      ['Dansk · 1.g', [['Analyse', ['ark.xlsx']], ['Kapitel 4', ['nyest.pdf', 'ældre.pdf']], ['Generelt', ['logo.png']]]],
    ]);
  });

  it.each([
    ['a word only in the extracted text', { search: ' Kraftværk ', subjectId: 'all', type: 'all' }, ['celle.pdf']],
    ['the place’s where', { search: 'noter', subjectId: 'all', type: 'all' }, ['nyest.pdf', 'ældre.pdf']],
    ['a subject', { search: '', subjectId: 'Biologi', type: 'all' }, ['celle.pdf']],
    ['a type', { search: '', subjectId: 'all', type: 'image' }, ['logo.png']],
    ['a type with no match', { search: '', subjectId: 'all', type: 'slides' }, []],
  ] as const)('filters on %s', (_name, filter, names) => {
    const found = groupFiles(files, texts, { ...filter }).flatMap((subject) => subject.topics.flatMap((topic) => topic.files));
    expect(found.map((one) => one.file_name).sort()).toEqual([...names].sort());
  });
});
