// What a delete of an education, a year or a subject takes with it beyond
// its notes: the files of every owner below it and the calendar events that
// go with it, each counted only where the delete really removes it.

import { describe, expect, it } from 'vitest';
import { createAssignment } from './assignments';
import type { DbDriver } from './driver';
import { countEducationContents } from './educations';
import { createFolder } from './folders';
import { createNote } from './notes';
import { createPlanEvent } from './planEvents';
import { countSubjectContents, createSubject } from './subjects';
import { useTestDatabase } from './testing';
import { makeTree } from './testTree';
import { countYearContents, createYear } from './years';

const db = useTestDatabase();

let next = 0;
async function storeFile(driver: DbDriver, ownerType: string, ownerId: string, fileName: string) {
  next += 1;
  await driver.execute(
    'INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    [`f${next}`, ownerType, ownerId, fileName, 'application/pdf', 1, `f${next}`, '2026-12-01T00:00:00.000Z'],
  );
}

describe('what a delete names', () => {
  it('names the files of every owner and the events that go, per scope', async () => {
    const { educationId, yearId, subjectId } = await makeTree();
    const folder = await createFolder(subjectId, null, 'Mappe');
    const note = await createNote(subjectId, folder, 'note', 'N');
    const assignment = await createAssignment({ subjectId, title: 'Opgave' });
    await storeFile(db(), 'subject', subjectId, 'skema.pdf');
    await storeFile(db(), 'folder', folder, 'ark.pdf');
    await storeFile(db(), 'note', note, 'Ånd.pdf');
    await storeFile(db(), 'assignment', assignment, 'formulering.pdf');
    await createPlanEvent({ educationId, subjectId, assignmentId: assignment, kind: 'study', title: 'Skriv', date: '2026-05-01' });
    await createPlanEvent({ educationId, subjectId, kind: 'exam', title: 'Eksamen', date: '2026-06-01' });
    await createPlanEvent({ educationId, kind: 'other', title: 'Fest', date: '2026-06-02' });
    // Another year's subject and files are never named.
    const otherYear = await createYear(educationId, '2.g');
    const other = await createSubject(otherYear, 'Fysik', 'mint', 'atom');
    await storeFile(db(), 'subject', other, 'fysik.pdf');

    const files = ['ark.pdf', 'formulering.pdf', 'skema.pdf', 'Ånd.pdf'];
    expect(await countSubjectContents(subjectId)).toMatchObject({ planEvents: 1, files });
    expect(await countYearContents(yearId)).toMatchObject({ planEvents: 1, files });
    expect(await countEducationContents(educationId)).toMatchObject({ assignments: 1, planEvents: 3, files: [...files.slice(0, 2), 'fysik.pdf', ...files.slice(2)] });
  });
});
