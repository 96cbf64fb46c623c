// Plan events and the agenda.
// Groups: the agenda's content and order; create, update and done; what a
// delete publishes.

import { describe, expect, it } from 'vitest';
import { createAssignment, updateAssignment } from './assignments';
import {
  createPlanEvent,
  createPlanEvents,
  deletePlanEvent,
  getPlanEvent,
  listAgenda,
  setPlanEventDone,
  updatePlanEvent,
  type PlanEventFields,
} from './planEvents';
import { createSubject, setSubjectArchived } from './subjects';
import { useTestDatabase } from './testing';
import { makeTree, recordChanges } from './testTree';

useTestDatabase();

const DAY = '2025-03-10';

describe('listAgenda', () => {
  it('orders by time (untimed last), then exam, deadline, study, other, then Danish title', async () => {
    const { educationId, subjectId } = await makeTree();
    const event = (kind: string, title: string, startTime?: string): PlanEventFields => ({ educationId, kind, title, date: DAY, startTime });
    await createPlanEvents([
      event('other', 'Andet'),
      event('study', 'Læs 10'),
      event('study', 'Læs 2'),
      event('exam', 'Eksamen'),
      event('study', 'Tidligt', '08:00'),
    ]);
    const done = await createAssignment({ subjectId, title: 'Aflevering', dueDate: DAY });
    await updateAssignment(done, { status: 'done' });
    const agenda = await listAgenda(educationId, DAY, DAY);
    expect(agenda.map((item) => item.title)).toEqual(['Tidligt', 'Eksamen', 'Aflevering', 'Læs 2', 'Læs 10', 'Andet']);
    expect(agenda.find((item) => item.source === 'deadline')).toMatchObject({ kind: 'deadline', done: true, assignment_id: done });
    expect(agenda.find((item) => item.title === 'Eksamen')?.done).toBe(false);
  });

  it('keeps to the education and the dates, both ends included; leaves out deadlines of archived subjects', async () => {
    const { educationId, yearId, subjectId } = await makeTree();
    const other = await makeTree('Anden');
    await createPlanEvent({ educationId, subjectId, kind: 'study', title: 'Første', date: '2025-03-01' });
    await createPlanEvent({ educationId, kind: 'study', title: 'Sidste', date: '2025-03-31' });
    await createPlanEvent({ educationId, kind: 'study', title: 'Udenfor', date: '2025-04-01' });
    await createPlanEvent({ educationId: other.educationId, kind: 'study', title: 'Fremmed', date: '2025-03-05' });
    const archived = await createSubject(yearId, 'Gammelt', 'sky', 'book');
    await createAssignment({ subjectId: archived, title: 'Skjult', dueDate: '2025-03-05' });
    await setSubjectArchived(archived, true);
    const agenda = await listAgenda(educationId, '2025-03-01', '2025-03-31');
    expect(agenda.map((item) => item.title)).toEqual(['Første', 'Sidste']);
    expect(agenda[0]).toMatchObject({ subject_name: 'Dansk', subject_color: 'sky' });
  });
});

describe('events', () => {
  it('empty times and notes are stored as NULL and empty text; done is 0 or 1', async () => {
    const { educationId } = await makeTree();
    const id = await createPlanEvent({ educationId, kind: 'exam', title: ' Mundtlig ', date: DAY, startTime: '', endTime: '' });
    expect(await getPlanEvent(id)).toMatchObject({ title: 'Mundtlig', start_time: null, end_time: null, note: '', done: 0, subject_id: null });
    await setPlanEventDone(id, true);
    expect((await getPlanEvent(id))?.done).toBe(1);
    await setPlanEventDone(id, false);
    expect((await getPlanEvent(id))?.done).toBe(0);
  });

  it('an update replaces the fields but keeps education and done', async () => {
    const { educationId, subjectId } = await makeTree();
    const id = await createPlanEvent({ educationId, kind: 'study', title: 'Læs', date: DAY, startTime: '10:00' });
    await setPlanEventDone(id, true);
    await updatePlanEvent(id, { subjectId, kind: 'other', title: 'Møde', date: '2025-03-11', startTime: '', note: ' Lokale 3 ' });
    expect(await getPlanEvent(id)).toMatchObject({
      education_id: educationId, subject_id: subjectId, kind: 'other', title: 'Møde', date: '2025-03-11', start_time: null, note: 'Lokale 3', done: 1,
    });
  });

  it('createPlanEvents writes one batch with one time; a delete publishes only plan_event', async () => {
    const { educationId } = await makeTree();
    const changes = recordChanges();
    await createPlanEvents([1, 2].map((n) => ({ educationId, kind: 'study', title: `L${n}`, date: DAY })));
    const agenda = await listAgenda(educationId, DAY, DAY);
    expect(changes).toHaveLength(1);
    await deletePlanEvent(agenda[0].id);
    expect(changes[1]).toEqual(['plan_event']);
  });
});
