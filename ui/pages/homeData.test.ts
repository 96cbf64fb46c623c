// The home page's data for the active context.
// Groups: the year's first subjects in Danish order; the two-week agenda
// window; the note and assignment lists with their scope; the read-ahead at
// start-up, handed only to the scope it was read for.

import { describe, expect, it } from 'vitest';
import { createAssignment, updateAssignment } from '../data/assignments';
import { createEducation } from '../data/educations';
import { createNote } from '../data/notes';
import { createPlanEvent, setPlanEventDone } from '../data/planEvents';
import { setSetting } from '../data/settings';
import { createSubject } from '../data/subjects';
import { useTestDatabase } from '../data/testing';
import { makeTree, setColumn } from '../data/testTree';
import { createYear } from '../data/years';
import { loadHome, loadHomeOnce, prefetchedHome, prefetchHome } from './homeData';
import { addDays } from '../shell/dates';

const db = useTestDatabase();
const TODAY = '2026-12-20';

describe('subjects', () => {
  it('shows the first 8 of 10 subjects in Danish name order', async () => {
    const { educationId, yearId } = await makeTree('STX', '1.g', 'Zoologi');
    for (const name of ['Fag 10', 'æstetik', 'Fag 2', 'Biologi', 'dansk', 'Engelsk', 'Kemi', 'Matematik', 'Øko']) {
      await createSubject(yearId, name, 'sky', 'book');
    }
    const home = await loadHome({ educationId, yearId }, TODAY);
    expect(home.subjects.map((s) => s.name)).toEqual([
      'Biologi', 'dansk', 'Engelsk', 'Fag 2', 'Fag 10', 'Kemi', 'Matematik', 'Zoologi',
    ]);
  });

  it('has none without a year', async () => {
    const educationId = await createEducation('Jura');
    expect((await loadHome({ educationId, yearId: null }, TODAY)).subjects).toEqual([]);
  });
});

describe('agenda', () => {
  it('holds today to 14 days ahead, both included, without done items, at most 5', async () => {
    const { educationId, yearId, subjectId } = await makeTree();
    const event = (title: string, date: string) => createPlanEvent({ educationId, kind: 'study', title, date });
    await event('yesterday', addDays(TODAY, -1));
    await event('today', TODAY);
    const doneToday = await event('done today', TODAY);
    await setPlanEventDone(doneToday, true);
    await event('day 14', addDays(TODAY, 14));
    await event('day 15', addDays(TODAY, 15));
    const handedIn = await createAssignment({ subjectId, title: 'handed in', dueDate: addDays(TODAY, 2) });
    await updateAssignment(handedIn, { status: 'done' });
    await createAssignment({ subjectId, title: 'deadline', dueDate: addDays(TODAY, 3) });

    const home = await loadHome({ educationId, yearId }, TODAY);
    expect(home.agenda.map((item) => item.title)).toEqual(['today', 'deadline', 'day 14']);

    for (let day = 4; day < 8; day += 1) await event(`day ${day}`, addDays(TODAY, day));
    const full = await loadHome({ educationId, yearId }, TODAY);
    expect(full.agenda.map((item) => item.title)).toEqual(['today', 'deadline', 'day 4', 'day 5', 'day 6']);
  });

  it('is empty without an education', async () => {
    expect((await loadHome({ educationId: null, yearId: null }, TODAY)).agenda).toEqual([]);
  });
});

describe('notes, assignments and name', () => {
  it('lists recently opened and newly made notes of the year only, six at most', async () => {
    const { educationId, yearId, subjectId } = await makeTree();
    const otherYear = await createYear(educationId, '2.g');
    const elsewhere = await createSubject(otherYear, 'Fysik', 'mint', 'atom');
    await createNote(elsewhere, null, 'note', 'other year');
    const ids: string[] = [];
    for (let i = 1; i <= 7; i += 1) {
      const id = await createNote(subjectId, null, 'note', `note ${i}`);
      await setColumn(db(), 'note', id, 'created_at', `2026-12-0${i}T10:00:00.000Z`);
      ids.push(id);
    }
    await setColumn(db(), 'note', ids[0], 'opened_at', null);
    await setColumn(db(), 'note', ids[1], 'opened_at', '2026-12-19T10:00:00.000Z');

    const home = await loadHome({ educationId, yearId }, TODAY);
    expect(home.created.map((n) => n.title)).toEqual(['note 7', 'note 6', 'note 5', 'note 4', 'note 3', 'note 2']);
    expect(home.opened).toHaveLength(6);
    expect(home.opened.map((n) => n.title)).not.toContain('note 1');
    expect(home.opened.map((n) => n.title)).not.toContain('other year');
  });

  it('lists only active assignments, earliest due first, and reads the name', async () => {
    const { educationId, yearId, subjectId } = await makeTree();
    await createAssignment({ subjectId, title: 'undated' });
    await createAssignment({ subjectId, title: 'later', dueDate: '2027-01-10' });
    await createAssignment({ subjectId, title: 'sooner', dueDate: '2026-12-22' });
    const done = await createAssignment({ subjectId, title: 'done', dueDate: '2026-12-21' });
    await updateAssignment(done, { status: 'done' });
    await setSetting('userName', 'Ida');

    const home = await loadHome({ educationId, yearId }, TODAY);
    expect(home.assignments.map((a) => a.title)).toEqual(['sooner', 'later', 'undated']);
    expect(home.userName).toBe('Ida');
  });
});

describe('read ahead at start-up', () => {
  it('is handed to its own scope only, and to the first read only', async () => {
    const { educationId, yearId } = await makeTree('STX', '2.g', 'Kemi');
    const otherYear = await createYear(educationId, '3.g');
    await prefetchHome({ educationId, yearId });

    expect(prefetchedHome({ educationId, yearId })?.subjects.map((s) => s.name)).toEqual(['Kemi']);
    expect(prefetchedHome({ educationId, yearId: otherYear })).toBeNull();
    expect(prefetchedHome({ educationId: null, yearId: null })).toBeNull();

    // Made after the read-ahead: the first read still answers what was read
    // ahead, every later one reads afresh.
    await createSubject(yearId, 'Biologi', 'mint', 'book');
    expect((await loadHomeOnce({ educationId, yearId })).subjects.map((s) => s.name)).toEqual(['Kemi']);
    expect(prefetchedHome({ educationId, yearId })).toBeNull();
    expect((await loadHomeOnce({ educationId, yearId })).subjects.map((s) => s.name)).toEqual(['Biologi', 'Kemi']);
  });
});

