// The JSON export and the counts over a real database: every table present
// even when empty, rows keyed by column, counts per kind.

import { describe, expect, it } from 'vitest';
import { databaseCounts, exportDatabaseJson } from './backupData';
import { createFolder } from './folders';
import { createNote } from './notes';
import { useTestDatabase } from './testing';
import { makeTree } from './testTree';

useTestDatabase();

const identity = { app: 'TAVRUN', appVersion: '1.3.4' };

describe('exportDatabaseJson', () => {
  it('holds all eighteen tables in order, each an empty list on an empty database', async () => {
    const text = await exportDatabaseJson(identity, new Date('2026-03-04T05:06:07.089Z'));
    const document = JSON.parse(text);
    expect(Object.keys(document)).toEqual(['app', 'appVersion', 'schemaVersion', 'exportedAt', 'data']);
    expect(document.app).toBe('TAVRUN');
    expect(document.appVersion).toBe('1.3.4');
    expect(document.schemaVersion).toBe(6);
    expect(document.exportedAt).toBe('2026-03-04T05:06:07.089Z');
    expect(Object.keys(document.data)).toEqual([
      'education', 'school_year', 'subject', 'folder', 'note', 'assignment', 'attachment', 'tag', 'note_tag',
      'assignment_link', 'cue_card', 'source', 'assignment_source', 'plan_event', 'attachment_text', 'term',
      'term_note', 'setting',
    ]);
    for (const rows of Object.values(document.data)) expect(rows).toEqual([]);
    expect(text.split('\n')[1]).toBe('  "app": "TAVRUN",');
  });

  it('writes each row as an object keyed by its columns', async () => {
    const tree = await makeTree('Gymnasium', '1.g', 'Dansk');
    await createNote(tree.subjectId, null, 'note', 'Alfa');
    const document = JSON.parse(await exportDatabaseJson(identity));
    expect(document.data.note).toHaveLength(1);
    expect(document.data.note[0]).toMatchObject({ title: 'Alfa', subject_id: tree.subjectId, kind: 'note' });
    expect(document.data.education.map((row: { name: string }) => row.name)).toEqual(['Gymnasium']);
  });
});

describe('databaseCounts', () => {
  it('counts each kind on its own', async () => {
    expect(await databaseCounts()).toEqual({ educations: 0, years: 0, subjects: 0, folders: 0, notes: 0, assignments: 0 });
    const tree = await makeTree();
    await createFolder(tree.subjectId, null, 'Noter');
    await createNote(tree.subjectId, null, 'note', 'a');
    await createNote(tree.subjectId, null, 'note', 'b');
    expect(await databaseCounts()).toEqual({ educations: 1, years: 1, subjects: 1, folders: 1, notes: 2, assignments: 0 });
  });
});
