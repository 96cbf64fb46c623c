// The plan page's reads and labels.
// Groups: the side column's sections over the real database; date labels.

import { describe, expect, it } from 'vitest';
import { createAssignment, updateAssignment } from '../../data/assignments';
import { createPlanEvent, setPlanEventDone } from '../../data/planEvents';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { isoWeek, monthGrid } from '../../shell/dates';
import { besideChosenDay, loadPlanMonth, monthHeading, relativeDayLabel } from './planPageData';

useTestDatabase();

const TODAY = '2026-12-14';
const scope = (educationId: string) => ({ educationId, firstDate: '2026-11-30', lastDate: '2027-01-03', today: TODAY });

describe('the month and the side column', () => {
  it('keeps the chosen day out of "Kommende" and done items out of it', async () => {
    const { educationId } = await makeTree();
    await createPlanEvent({ educationId, kind: 'exam', title: 'Valgt dag', date: '2026-12-16' });
    await createPlanEvent({ educationId, kind: 'study', title: 'Senere', date: '2026-12-18' });
    const done = await createPlanEvent({ educationId, kind: 'study', title: 'Klaret', date: '2026-12-19' });
    await setPlanEventDone(done, true);
    const data = await loadPlanMonth(scope(educationId));
    expect(besideChosenDay(data, '2026-12-16').coming.map((item) => item.title)).toEqual(['Senere']);
    expect(data.grid.map((item) => item.title)).toEqual(['Valgt dag', 'Senere', 'Klaret']);
  });

  it('lists overdue deadlines not handed in, and drops one once it is handed in', async () => {
    const { educationId, subjectId } = await makeTree();
    const late = await createAssignment({ subjectId, title: 'For sent', dueDate: '2026-12-10' });
    await createPlanEvent({ educationId, kind: 'exam', title: 'Gammel eksamen', date: '2026-12-09' });
    await createAssignment({ subjectId, title: 'Alt for gammel', dueDate: '2026-08-01' });
    const overdue = async (chosen = TODAY) => besideChosenDay(await loadPlanMonth(scope(educationId)), chosen).overdue;
    expect((await overdue()).map((item) => item.title)).toEqual(['For sent']);
    expect(await overdue('2026-12-10')).toEqual([]);
    await updateAssignment(late, { status: 'done' });
    expect(await overdue()).toEqual([]);
  });

  it('shows at most 12 coming items', async () => {
    const { educationId } = await makeTree();
    for (let day = 15; day < 30; day += 1) {
      await createPlanEvent({ educationId, kind: 'study', title: `Blok ${day}`, date: `2026-12-${day}` });
    }
    const { coming } = besideChosenDay(await loadPlanMonth(scope(educationId)), TODAY);
    expect(coming).toHaveLength(12);
    expect(coming[11].title).toBe('Blok 26');
  });
});

describe('labels', () => {
  it.each([
    ['2026-12-14', 'I dag'],
    ['2026-12-15', 'I morgen'],
    ['2026-12-16', 'onsdag'],
    ['2026-12-20', 'søndag'],
    ['2026-12-21', '21. dec.'],
    ['2026-12-13', '13. dec.'],
  ])('%s is "%s" from Monday 14 December', (date, label) => {
    expect(relativeDayLabel(date, TODAY)).toBe(label);
  });

  it('shows March 2026 in six rows, the first in week 9', () => {
    const grid = monthGrid(2026, 2);
    expect(grid.map((week) => isoWeek(week[0]))).toEqual([9, 10, 11, 12, 13, 14]);
  });

  it('names the month with a capital', () => {
    expect(monthHeading(2026, 11)).toBe('December 2026');
  });
});
