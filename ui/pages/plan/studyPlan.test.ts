// Study plans: spreading blocks over the free days, the entries' limits, and
// a whole plan laid over the real database.
// Groups: spreadDates and block times as tables; targets and the laid plan.

import { describe, expect, it } from 'vitest';
import { createAssignment, updateAssignment } from '../../data/assignments';
import { createPlanEvent, createPlanEvents, listAgenda } from '../../data/planEvents';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { blockCount, blockDuration, blockEndTime, loadStudyTargets, spreadDates, studyPlanEvents } from './studyPlan';

useTestDatabase();

describe('spreadDates', () => {
  it.each([
    ['3 weekday blocks before 11 December', '2026-12-01', '2026-12-11', 3, true, ['2026-12-02', '2026-12-07', '2026-12-09']],
    ['every day when the weekend counts', '2026-12-01', '2026-12-04', 3, false, ['2026-12-01', '2026-12-02', '2026-12-03']],
    ['10 asked, 4 free days', '2026-12-01', '2026-12-05', 10, false, ['2026-12-01', '2026-12-02', '2026-12-03', '2026-12-04']],
    ['the target date itself is never used', '2026-12-10', '2026-12-11', 2, true, ['2026-12-10']],
    ['a weekend alone has no weekday', '2026-12-05', '2026-12-07', 2, true, []],
    ['a start after the target', '2026-12-12', '2026-12-11', 2, false, []],
    ['a fractional count is rounded down', '2026-12-01', '2026-12-03', 1.9, false, ['2026-12-02']],
    ['a negative count lays nothing', '2026-12-01', '2026-12-03', -2, false, []],
  ])('%s', (_name, from, to, count, weekdaysOnly, expected) => {
    expect(spreadDates(from, to, count, weekdaysOnly)).toEqual(expected);
  });

  it('stops collecting far ahead, so a target years away stays quick', () => {
    const dates = spreadDates('2026-01-01', '2036-01-01', 2, false);
    expect(dates).toEqual(['2026-07-02', '2027-07-03']);
  });
});

describe('block entries', () => {
  it.each([
    ['16:00', 60, '17:00'],
    ['23:30', 60, '23:59'],
    ['09:45', 30, '10:15'],
    [null, 60, null],
  ])('a block from %s for %d minutes ends %s', (start, minutes, end) => {
    expect(blockEndTime(start, minutes)).toBe(end);
  });

  it.each([
    ['5', 5], ['0', 1], ['61', 60], ['abc', 1], ['', 1], ['3.7', 3],
  ])('the block count %j counts as %d', (entry, count) => {
    expect(blockCount(entry)).toBe(count);
  });

  it.each([
    ['45', 45], ['0', 60], ['', 60], ['x', 60], ['5', 15], ['90', 90],
  ])('the duration %j counts as %d minutes', (entry, minutes) => {
    expect(blockDuration(entry)).toBe(minutes);
  });
});

describe('a laid study plan', () => {
  it('puts three weekday blocks before a due date in one batch, linked to the assignment', async () => {
    const { educationId, subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Novelleanalyse', dueDate: '2026-12-11' });
    const [target] = await loadStudyTargets(educationId, '2026-11-30');
    expect(target).toMatchObject({ source: 'deadline', title: 'Novelleanalyse' });

    const dates = spreadDates('2026-12-01', target.date, 3, true);
    await createPlanEvents(studyPlanEvents({ educationId, target, dates, startTime: '16:00', durationMinutes: 60 }));

    const laid = (await listAgenda(educationId, '2026-12-01', '2026-12-10')).map((item) => ({
      date: item.date, start: item.start_time, end: item.end_time, kind: item.kind, title: item.title,
      subject: item.subject_id, assignment: item.assignment_id,
    }));
    const block = { start: '16:00', end: '17:00', kind: 'study', subject: subjectId, assignment: assignmentId };
    expect(laid).toEqual([
      { ...block, date: '2026-12-02', title: 'Forberedelse 1/3: Novelleanalyse' },
      { ...block, date: '2026-12-07', title: 'Forberedelse 2/3: Novelleanalyse' },
      { ...block, date: '2026-12-09', title: 'Forberedelse 3/3: Novelleanalyse' },
    ]);
  });

  it('links blocks towards an exam to the exam’s assignment, and without a time gives untimed blocks', async () => {
    const { educationId, subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Synopsis' });
    await createPlanEvent({ educationId, subjectId, assignmentId, kind: 'exam', title: 'Mundtlig', date: '2026-12-04' });
    const [target] = await loadStudyTargets(educationId, '2026-11-30');
    const events = studyPlanEvents({ educationId, target, dates: ['2026-12-01'], startTime: '', durationMinutes: 60 });
    expect(events).toEqual([
      {
        educationId, kind: 'study', title: 'Forberedelse 1/1: Mundtlig', date: '2026-12-01',
        startTime: null, endTime: null, subjectId, assignmentId,
      },
    ]);
  });

  it('offers only exams and deadlines not yet done, from tomorrow on', async () => {
    const { educationId, subjectId } = await makeTree();
    const today = '2026-11-30';
    await createPlanEvent({ educationId, kind: 'exam', title: 'I dag', date: today });
    await createPlanEvent({ educationId, kind: 'exam', title: 'I morgen', date: '2026-12-01' });
    await createPlanEvent({ educationId, kind: 'study', title: 'Læsning', date: '2026-12-02' });
    await createPlanEvent({ educationId, kind: 'other', title: 'Fest', date: '2026-12-02' });
    const handedIn = await createAssignment({ subjectId, title: 'Afleveret', dueDate: '2026-12-03' });
    await updateAssignment(handedIn, { status: 'done' });
    await createAssignment({ subjectId, title: 'Rapport', dueDate: '2026-12-05' });
    await createPlanEvent({ educationId, kind: 'exam', title: 'For langt ude', date: '2028-01-10' });
    const targets = await loadStudyTargets(educationId, today);
    expect(targets.map((item) => item.title)).toEqual(['I morgen', 'Rapport']);
  });
});
