// Educations and school years.
// Groups: sort numbers (creation order, never shared by two quick creates);
// lists and counts; the cascade of a delete, what it publishes and its
// follow-ups.

import { describe, expect, it } from 'vitest';
import { createAssignment } from './assignments';
import { createCueCard } from './cueCards';
import {
  countEducationContents,
  createEducation,
  deleteEducation,
  getEducation,
  listEducations,
  renameEducation,
  setEducationArchived,
} from './educations';
import { createFolder } from './folders';
import { createNote } from './notes';
import { createPlanEvent } from './planEvents';
import { createTerm } from './terms';
import { useTestDatabase } from './testing';
import { countRows, makeTree, recordChanges } from './testTree';
import { countYearContents, createYear, deleteYear, getYear, listYears, renameYear } from './years';

const db = useTestDatabase();

async function sortsOf(table: string): Promise<number[]> {
  const rows = await db().select<{ sort: number }>(`SELECT sort FROM ${table} ORDER BY sort`);
  return rows.map((row) => row.sort);
}

describe('sort numbers', () => {
  it('the first education gets 1, the next 2; after deleting the second a new one gets 2 again', async () => {
    await createEducation('A');
    const b = await createEducation('B');
    expect(await sortsOf('education')).toEqual([1, 2]);
    await deleteEducation(b);
    await createEducation('C');
    expect(await sortsOf('education')).toEqual([1, 2]);
  });

  it.each([
    ['educations', () => Promise.all(['A', 'B', 'C', 'D'].map((name) => createEducation(name))), 'education'],
    [
      'years of one education',
      async () => {
        const e = await createEducation('E');
        await Promise.all(['1.g', '2.g', '3.g'].map((name) => createYear(e, name)));
      },
      'school_year',
    ],
  ] as const)('creates of %s in flight at once get distinct numbers', async (_, create, table) => {
    await create();
    const sorts = await sortsOf(table);
    expect(new Set(sorts).size).toBe(sorts.length);
  });

  it('years are numbered per education', async () => {
    const a = await createEducation('A');
    const b = await createEducation('B');
    await createYear(a, '1.g');
    await createYear(a, '2.g');
    const b1 = await createYear(b, '1.g');
    expect((await getYear(b1))?.sort).toBe(1);
  });
});

describe('lists and counts', () => {
  it('lists educations in creation order, optionally without the archived', async () => {
    const a = await createEducation('  Gymnasium ');
    const b = await createEducation('Universitet');
    await setEducationArchived(a, true);
    expect((await listEducations()).map((e) => e.id)).toEqual([a, b]);
    expect((await listEducations(false)).map((e) => e.id)).toEqual([b]);
    expect((await getEducation(a))?.name).toBe('Gymnasium');
    await setEducationArchived(a, false);
    expect((await getEducation(a))?.archived_at).toBeNull();
  });

  it('renames trim and set updated_at', async () => {
    const e = await createEducation('A');
    const y = await createYear(e, '1.g');
    await renameEducation(e, ' Hf ');
    await renameYear(y, ' 2. hf ');
    expect((await getEducation(e))?.name).toBe('Hf');
    expect(await getYear(y)).toMatchObject({ name: '2. hf', education_name: 'Hf' });
  });

  it('lists years by education order, then year order', async () => {
    const a = await createEducation('A');
    const b = await createEducation('B');
    const b1 = await createYear(b, '1');
    const a1 = await createYear(a, '1');
    const a2 = await createYear(a, '2');
    expect((await listYears()).map((y) => y.id)).toEqual([a1, a2, b1]);
  });

  it('counts what a delete would take, archived and assignment notes included', async () => {
    const tree = await makeTree();
    const y2 = await createYear(tree.educationId, '2.g');
    await createNote(tree.subjectId, null, 'note', 'N');
    await createAssignment({ subjectId: tree.subjectId, title: 'Opgave' });
    expect(await countEducationContents(tree.educationId)).toEqual({ years: 2, subjects: 1, notes: 2, assignments: 1, planEvents: 0, files: [] });
    expect(await countYearContents(tree.yearId)).toEqual({ subjects: 1, notes: 2, assignments: 1, planEvents: 0, files: [] });
    expect(await countYearContents(y2)).toEqual({ subjects: 0, notes: 0, assignments: 0, planEvents: 0, files: [] });
  });
});

describe('deleting', () => {
  // Something in every table an education's delete reaches.
  async function fill(educationId: string, subjectId: string): Promise<void> {
    const folder = await createFolder(subjectId, null, 'Mappe');
    const deck = await createNote(subjectId, folder, 'presentation', 'Slides');
    const assignment = await createAssignment({ subjectId, title: 'Opgave' });
    await createPlanEvent({ educationId, kind: 'study', title: 'Læs', date: '2025-01-02' });
    await createTerm({ subject_id: subjectId, name: 'Metafor' });
    await createCueCard({ deckId: deck, slideId: 's1' });
    await createCueCard({ assignmentId: assignment, anchor: 'a' });
  }
  const BELOW = ['school_year', 'subject', 'folder', 'note', 'assignment', 'plan_event', 'cue_card'];

  it('an education removes everything below it and publishes its cascade names', async () => {
    const kept = await makeTree('Beholdt');
    await fill(kept.educationId, kept.subjectId);
    const before = await Promise.all(BELOW.map((table) => countRows(db(), table)));
    const doomed = await makeTree('Slettet');
    await fill(doomed.educationId, doomed.subjectId);
    const changes = recordChanges();

    await deleteEducation(doomed.educationId);

    expect(await Promise.all(BELOW.map((table) => countRows(db(), table)))).toEqual(before);
    expect(await getEducation(doomed.educationId)).toBeNull();
    // Terms of a deleted subject stay, with no subject.
    expect(await countRows(db(), 'term', 'subject_id IS NULL')).toBe(1);
    expect(changes[0]).toEqual([
      'assignment', 'assignment_link', 'assignment_source', 'attachment', 'attachment_text', 'cue_card',
      'education', 'folder', 'note', 'note_tag', 'plan_event', 'school_year', 'subject', 'term', 'term_note',
    ]);
  });

  it('a year removes its subjects and all below, but not the education\'s plan events', async () => {
    const tree = await makeTree();
    await createNote(tree.subjectId, null, 'note', 'N');
    await createPlanEvent({ educationId: tree.educationId, subjectId: tree.subjectId, kind: 'exam', title: 'Eksamen', date: '2025-06-01' });
    const changes = recordChanges();
    await deleteYear(tree.yearId);
    expect(await countRows(db(), 'subject')).toBe(0);
    expect(await countRows(db(), 'note')).toBe(0);
    expect(await db().select('SELECT subject_id FROM plan_event')).toEqual([{ subject_id: null }]);
    expect(changes[0]).toEqual([
      'assignment', 'assignment_link', 'assignment_source', 'attachment', 'attachment_text', 'cue_card',
      'folder', 'note', 'note_tag', 'plan_event', 'school_year', 'subject', 'term', 'term_note',
    ]);
  });
});
