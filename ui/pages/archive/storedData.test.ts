// The archive's "Gemt væk" lists over the real database.

import { describe, expect, it } from 'vitest';
import { createEducation, setEducationArchived } from '../../data/educations';
import { createNote, setNoteArchived } from '../../data/notes';
import { setSubjectArchived } from '../../data/subjects';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { createYear, setYearArchived } from '../../data/years';
import { isEmpty, loadStored } from './storedData';

useTestDatabase();

describe('loadStored', () => {
  it('lists an archived education with all its years, and only the finished years of others', async () => {
    const current = await makeTree('STX', '1.g', 'Dansk');
    const finished = await createYear(current.educationId, '2.g');
    await setYearArchived(finished, true);
    const old = await makeTree('Folkeskole', '9. klasse', 'Tysk');
    const oldTenth = await createYear(old.educationId, '10. klasse');
    await setYearArchived(oldTenth, true);
    await setEducationArchived(old.educationId, true);
    const empty = await createEducation('Kursus');
    await setEducationArchived(empty, true);

    const data = await loadStored();
    const educations = data.educations.map(({ education, years }) => [education.name, years.map((year) => year.name).sort()]);
    expect(educations.sort()).toEqual([['Folkeskole', ['10. klasse', '9. klasse']], ['Kursus', []]]);
    expect(data.years.map((year) => `${year.education_name} · ${year.name}`)).toEqual(['STX · 2.g']);
  });

  it('lists archived subjects and notes, and nothing when nothing is archived', async () => {
    const { subjectId } = await makeTree();
    expect(isEmpty(await loadStored())).toBe(true);
    const note = await createNote(subjectId, null, 'note', 'Gammel note');
    await setNoteArchived(note, true);
    await setSubjectArchived(subjectId, true);
    const data = await loadStored();
    expect(data.subjects.map((subject) => subject.name)).toEqual(['Dansk']);
    expect(data.notes.map((row) => row.title)).toEqual(['Gammel note']);
  });
});
