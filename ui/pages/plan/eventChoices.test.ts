// The event dialog's choices: what is offered, and links kept when they are
// no longer offered.

import { describe, expect, it } from 'vitest';
import { createAssignment, updateAssignment } from '../../data/assignments';
import { createSubject } from '../../data/subjects';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { createYear } from '../../data/years';
import { loadEventChoices } from './eventChoices';

useTestDatabase();

describe('loadEventChoices', () => {
  it('offers the year’s subjects and the education’s active assignments', async () => {
    const { educationId, yearId, subjectId } = await makeTree();
    await createAssignment({ subjectId, title: 'Essay' });
    const done = await createAssignment({ subjectId, title: 'Afleveret' });
    await updateAssignment(done, { status: 'done' });
    const choices = await loadEventChoices(educationId, yearId, { subjectId: null, assignmentId: null });
    expect(choices.subjects).toEqual([{ value: subjectId, label: 'Dansk' }]);
    expect(choices.assignments).toEqual([{ value: expect.any(String), label: 'Essay', subjectId }]);
  });

  it('keeps a link to a subject of another year and an assignment handed in', async () => {
    const { educationId, yearId } = await makeTree();
    const lastYear = await createYear(educationId, '2.g');
    const oldSubject = await createSubject(lastYear, 'Fysik', 'mint', 'atom');
    const old = await createAssignment({ subjectId: oldSubject, title: 'Rapport' });
    await updateAssignment(old, { status: 'done' });
    const choices = await loadEventChoices(educationId, yearId, { subjectId: oldSubject, assignmentId: old });
    expect(choices.subjects).toContainEqual({ value: oldSubject, label: 'Fysik · 2.g' });
    expect(choices.assignments).toContainEqual({ value: old, label: 'Rapport', subjectId: oldSubject });
  });
});
