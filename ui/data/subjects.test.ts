// Subjects of a school year.
// Groups: lists with their filters, counts and Danish order; updateSubject
// taking only known columns and moving calendar events; deleting a subject and what it leaves.

import { describe, expect, it } from 'vitest';
import { createAssignment, updateAssignment } from './assignments';
import { setEducationArchived } from './educations';
import { createNote, setNoteArchived } from './notes';
import { createPlanEvent } from './planEvents';
import {
  countSubjectContents,
  createSubject,
  deleteSubject,
  getSubject,
  listActiveSubjects,
  listArchivedSubjects,
  listSubjectsForYear,
  setSubjectArchived,
  updateSubject,
  type SubjectPatch,
} from './subjects';
import { createFolder } from './folders';
import { createTerm } from './terms';
import { useTestDatabase } from './testing';
import { countRows, makeTree, recordChanges } from './testTree';
import { createYear, setYearArchived } from './years';

const db = useTestDatabase();

describe('lists', () => {
  it('sort names the Danish way: numbers by value, case ignored, Æ Ø Å after Z', async () => {
    const { yearId } = await makeTree('E', '1.g', 'Zoologi');
    for (const name of ['Fag 10', 'æstetik', 'Fag 2', 'Åndsfag', 'biologi', 'Øko']) await createSubject(yearId, name, 'sky', 'book');
    const expected = ['biologi', 'Fag 2', 'Fag 10', 'Zoologi', 'æstetik', 'Øko', 'Åndsfag'];
    expect((await listSubjectsForYear(yearId)).map((s) => s.name)).toEqual(expected);
    expect((await listActiveSubjects()).map((s) => s.name)).toEqual(expected);
  });

  it('counts notes outside assignments that are not archived, and active assignments', async () => {
    const { yearId, subjectId } = await makeTree();
    await createNote(subjectId, null, 'note', 'Synlig');
    await setNoteArchived(await createNote(subjectId, null, 'note', 'Arkiveret'), true);
    const assignment = await createAssignment({ subjectId, title: 'Aktiv' });
    await createNote(subjectId, null, 'sheet', 'Del', assignment);
    await updateAssignment(await createAssignment({ subjectId, title: 'Afleveret' }), { status: 'done' });
    const [row] = await listSubjectsForYear(yearId);
    expect(row).toMatchObject({ note_count: 1, assignment_count: 1, school_year_name: '1.g', education_name: 'Gymnasium' });
  });

  it('leave out archived subjects unless asked; the archive lists them newest first', async () => {
    const { yearId, subjectId } = await makeTree();
    const later = await createSubject(yearId, 'Historie', 'mint', 'landmark');
    await setSubjectArchived(subjectId, true);
    await db().execute("UPDATE subject SET archived_at = '2030-01-01T00:00:00.000Z' WHERE id = ?", [later]);
    expect(await listSubjectsForYear(yearId)).toEqual([]);
    expect((await listSubjectsForYear(yearId, true)).length).toBe(2);
    expect((await listArchivedSubjects()).map((s) => s.id)).toEqual([later, subjectId]);
  });

  it('active subjects leave out archived years and educations and keep education and year order', async () => {
    const a = await makeTree('A', '1.g', 'Ø-fag');
    const a2 = await createYear(a.educationId, '2.g');
    const inA2 = await createSubject(a2, 'Dansk', 'sky', 'book');
    const b = await makeTree('B', '1.g', 'Alfa');
    const archivedYear = await createYear(b.educationId, '2.g');
    await createSubject(archivedYear, 'Skjult', 'sky', 'book');
    await setYearArchived(archivedYear, true);
    const c = await makeTree('C', '1.g', 'Skjult');
    await setEducationArchived(c.educationId, true);
    expect((await listActiveSubjects()).map((s) => s.id)).toEqual([a.subjectId, inA2, b.subjectId]);
  });

  it('getSubject joins its year and education', async () => {
    const { subjectId, yearId, educationId } = await makeTree();
    expect(await getSubject(subjectId)).toMatchObject({ school_year_id: yearId, education_id: educationId, color: 'sky', icon: 'book' });
  });
});

describe('updateSubject', () => {
  it('sets the given columns, trims the name and moves the subject to another year', async () => {
    const { educationId, subjectId } = await makeTree();
    const y2 = await createYear(educationId, '2.g');
    await updateSubject(subjectId, { name: '  Matematik ', color: 'coral', school_year_id: y2 });
    expect(await getSubject(subjectId)).toMatchObject({ name: 'Matematik', color: 'coral', icon: 'book', school_year_id: y2 });
  });

  it('takes the subject\'s calendar events along to a year of another education', async () => {
    const { educationId, subjectId } = await makeTree();
    const other = await makeTree('HF', '1.hf', 'Kemi');
    const assignment = await createAssignment({ subjectId, title: 'Rapport' });
    await createPlanEvent({ educationId, subjectId, kind: 'exam', title: 'Eksamen', date: '2026-06-01' });
    await createPlanEvent({ educationId, assignmentId: assignment, kind: 'study', title: 'Forberedelse 1/1: Rapport', date: '2026-05-01' });
    await createPlanEvent({ educationId, kind: 'other', title: 'Fest', date: '2026-06-02' });
    await updateSubject(subjectId, { school_year_id: other.yearId });
    expect(await db().select('SELECT title, education_id FROM plan_event ORDER BY title')).toEqual([
      { title: 'Eksamen', education_id: other.educationId },
      { title: 'Fest', education_id: educationId },
      { title: 'Forberedelse 1/1: Rapport', education_id: other.educationId },
    ]);
  });

  it.each<[string, Record<string, unknown>]>([
    ['an unknown key', { 'name = name, archived_at': 'x' }],
    ['a column that is not the patch\'s to set', { archived_at: '2024-01-01T00:00:00.000Z' }],
    ['only undefined values', { name: undefined }],
  ])('ignores %s; with nothing known it writes nothing', async (_, patch) => {
    const { subjectId } = await makeTree();
    const before = await getSubject(subjectId);
    const changes = recordChanges();
    await updateSubject(subjectId, patch as SubjectPatch);
    expect(changes).toEqual([]);
    expect(await getSubject(subjectId)).toEqual(before);
  });

  it('takes the known columns of a patch that also carries others', async () => {
    const { subjectId } = await makeTree();
    await updateSubject(subjectId, { icon: 'flask', 'id = id --': 'x' } as SubjectPatch);
    expect((await getSubject(subjectId))?.icon).toBe('flask');
  });
});

describe('deleteSubject', () => {
  it('removes folders, notes and assignments; terms and plan events stay without a subject', async () => {
    const { educationId, subjectId } = await makeTree();
    const folder = await createFolder(subjectId, null, 'Mappe');
    await createNote(subjectId, folder, 'note', 'N');
    const assignment = await createAssignment({ subjectId, title: 'Opgave' });
    await createPlanEvent({ educationId, subjectId, kind: 'exam', title: 'Eksamen', date: '2025-06-01' });
    await createPlanEvent({ educationId, subjectId, assignmentId: assignment, kind: 'study', title: 'Skriv', date: '2025-05-01' });
    await createTerm({ subject_id: subjectId, name: 'Begreb' });
    expect(await countSubjectContents(subjectId)).toEqual({ folders: 1, notes: 2, assignments: 1, planEvents: 1, files: [] });

    await deleteSubject(subjectId);

    for (const table of ['folder', 'note', 'assignment']) expect(await countRows(db(), table), table).toBe(0);
    expect(await db().select('SELECT title, subject_id FROM plan_event')).toEqual([{ title: 'Eksamen', subject_id: null }]);
    expect(await db().select('SELECT subject_id FROM term')).toEqual([{ subject_id: null }]);
  });

  it('publishes the subject\'s cascade names', async () => {
    const { subjectId } = await makeTree();
    const changes = recordChanges();
    await deleteSubject(subjectId);
    expect(changes[0]).toContain('term');
    expect(changes[0]).toContain('note');
  });
});

