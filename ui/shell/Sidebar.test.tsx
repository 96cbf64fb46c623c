// @vitest-environment jsdom
// Sidebar against a real database: the empty subject list's text for each
// context, the subjects row and entry highlighting by address (including a
// note of another year), re-expanding on a subject, the assignment badge, and
// a subject list whose read failed.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setActiveEducation, setActiveYear } from '../data/activeContext';
import { createAssignment } from '../data/assignments';
import { createEducation } from '../data/educations';
import { createNote } from '../data/notes';
import { createSubject } from '../data/subjects';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { createYear } from '../data/years';
import { ActiveContextProvider } from './ActiveContext';
import { CreateDialogsProvider } from './kit/createDialogs';
import { SUBJECTS_OPEN_KEY, Sidebar } from './Sidebar';

useTestDatabase();
beforeEach(() => localStorage.clear());
// Reloads still running when a test ends finish on its database before it goes.
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 50));
  cleanup();
});

function renderAt(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <ActiveContextProvider>
        <CreateDialogsProvider>
          <Sidebar onSearch={() => {}} />
        </CreateDialogsProvider>
      </ActiveContextProvider>
    </MemoryRouter>,
  );
}

const subjectsRow = () => screen.getByRole('button', { name: 'Fag' }).parentElement!;
const isActive = (element: Element) => element.classList.contains('is-active');

describe('empty subject list', () => {
  it('asks for an education first', async () => {
    renderAt('/');
    await screen.findByRole('button', { name: 'Tilføj en uddannelse først' });
  });

  it('asks for a school year when only an education is active', async () => {
    await setActiveEducation(await createEducation('Jura'));
    renderAt('/');
    await screen.findByRole('button', { name: 'Tilføj et skoleår først' });
  });

  it('offers the first subject when a year is active', async () => {
    await setActiveYear(await createYear(await createEducation('STX'), '1.G'));
    renderAt('/');
    await screen.findByRole('button', { name: 'Opret dit første fag' });
  });
});

describe('highlighting and expanding', () => {
  let mathId = '';
  let otherYearNoteId = '';

  beforeEach(async () => {
    const education = await createEducation('STX');
    const first = await createYear(education, '1.G');
    const second = await createYear(education, '2.G');
    mathId = await createSubject(second, 'Matematik', 'sky', 'calc');
    const oldSubject = await createSubject(first, 'Dansk', 'coral', 'book');
    otherYearNoteId = await createNote(oldSubject, null, 'note', 'Gammel note');
    await setActiveYear(second);
  });

  it('highlights the subjects row on /subjects without an id', async () => {
    renderAt('/subjects');
    await screen.findByRole('link', { name: 'Matematik' });
    expect(isActive(subjectsRow())).toBe(true);
  });

  it('highlights the entry, not the row, on a listed subject', async () => {
    renderAt(`/subjects/${mathId}`);
    const entry = await screen.findByRole('link', { name: 'Matematik' });
    expect(isActive(entry)).toBe(true);
    expect(isActive(subjectsRow())).toBe(false);
  });

  it('expands for a note of another year but highlights neither row nor entry', async () => {
    localStorage.setItem(SUBJECTS_OPEN_KEY, '0');
    renderAt(`/notes/${otherYearNoteId}`);
    await screen.findByRole('button', { name: 'Skjul fag' });
    const entry = await screen.findByRole('link', { name: 'Matematik' });
    expect(isActive(entry)).toBe(false);
    expect(isActive(subjectsRow())).toBe(false);
    expect(localStorage.getItem(SUBJECTS_OPEN_KEY)).toBe('1');
  });

  it('a collapsed list takes its entries out of the tab order and highlights the row', async () => {
    renderAt(`/subjects/${mathId}`);
    await screen.findByRole('link', { name: 'Matematik' });
    fireEvent.click(screen.getByRole('button', { name: 'Skjul fag' }));
    const list = document.getElementById('sidebar-subjects')!;
    expect(list.getAttribute('aria-hidden')).toBe('true');
    expect(list.querySelector('a')!.getAttribute('tabindex')).toBe('-1');
    expect(isActive(subjectsRow())).toBe(true);
    expect(localStorage.getItem(SUBJECTS_OPEN_KEY)).toBe('0');
  });
});

describe('assignment badge', () => {
  it('counts the active assignments of the active year only, hidden at 0', async () => {
    const education = await createEducation('STX');
    const first = await createYear(education, '1.G');
    const second = await createYear(education, '2.G');
    const old = await createSubject(first, 'Dansk', 'sky', 'book');
    const current = await createSubject(second, 'Fysik', 'mint', 'atom');
    await setActiveYear(second);
    renderAt('/');
    const link = await screen.findByRole('link', { name: /Opgaver/ });
    expect(link.querySelector('.nav-badge')).toBeNull();

    await createAssignment({ subjectId: old, title: 'Gammel opgave' });
    await createAssignment({ subjectId: current, title: 'Rapport' });
    await createAssignment({ subjectId: current, title: 'Aflevering' });
    await waitFor(() => expect(link.querySelector('.nav-badge')?.textContent).toBe('2'));
  });
});

describe('a failed read', () => {
  it('shows the reason and a way to try again, never the first-subject button', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const year = await createYear(await createEducation('STX'), '1.G');
    await createSubject(year, 'Matematik', 'sky', 'calc');
    await setActiveYear(year);
    await damageTableForTesting('subject');
    renderAt('/');
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toContain('Fagene kunne ikke indlæses');
    expect(alert.textContent).toContain('Databasefilen er beskadiget');
    expect(screen.queryByRole('button', { name: 'Opret dit første fag' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Prøv igen' })).toBeTruthy();
  });
});
