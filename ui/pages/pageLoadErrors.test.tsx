// @vitest-environment jsdom
// Pages over a database whose table is damaged on disk: each page shows what
// could not be read, the reason and "Prøv igen" in place of its empty state,
// and the button reads again once the file is whole: the pages' own reads,
// and the active context's, without which no page can be drawn.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setActiveYear } from '../data/activeContext';
import { createEducation } from '../data/educations';
import { createSubject } from '../data/subjects';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { createYear } from '../data/years';
import { ActiveContextProvider } from '../shell/ActiveContext';
import { CreateDialogsProvider } from '../shell/kit/createDialogs';
import { DialogProvider } from '../shell/kit/dialogs';
import { ToastProvider } from '../shell/kit/toast';
import EducationsPage from './EducationsPage';
import HomePage from './HomePage';
import SubjectsPage from './SubjectsPage';

const DAMAGED = 'Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.';

useTestDatabase();
beforeEach(async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const year = await createYear(await createEducation('STX'), '1.G');
  await createSubject(year, 'Matematik', 'sky', 'calc');
  await setActiveYear(year);
});
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 50));
  cleanup();
  vi.restoreAllMocks();
});

// Without the active context's provider a page reads only its own lists, so
// a table both read can show the page's own failure.
function renderAt(path: string, withContext: boolean) {
  const pages = (
    <MemoryRouter initialEntries={[path]}>
      <CreateDialogsProvider>
        <Routes>
          <Route path="/" element={<HomePage />} />
          <Route path="/subjects" element={<SubjectsPage />} />
          <Route path="/educations" element={<EducationsPage />} />
        </Routes>
      </CreateDialogsProvider>
    </MemoryRouter>
  );
  return render(
    <ToastProvider>
      <DialogProvider>{withContext ? <ActiveContextProvider>{pages}</ActiveContextProvider> : pages}</DialogProvider>
    </ToastProvider>,
  );
}

describe.each([
  { path: '/', damaged: 'subject', context: true, title: 'Dit overblik kunne ikke indlæses', empty: 'Ingen fag endnu', whole: 'Matematik' },
  {
    path: '/subjects',
    damaged: 'subject',
    context: true,
    title: 'Fagene kunne ikke indlæses',
    empty: 'Ingen fag i dette skoleår',
    whole: 'Matematik',
  },
  {
    path: '/educations',
    damaged: 'education',
    context: false,
    title: 'Dine uddannelser kunne ikke indlæses',
    empty: 'Ingen uddannelser endnu',
    whole: 'STX',
  },
  {
    path: '/educations',
    damaged: 'education',
    context: true,
    title: 'Din aktive uddannelse kunne ikke indlæses',
    empty: 'Ingen uddannelser endnu',
    whole: 'STX',
  },
])('$path with a damaged $damaged table (active context: $context)', ({ path, damaged, context, title, empty, whole }) => {
  it('shows the reason and a way to try again, not the empty state', async () => {
    const repair = await damageTableForTesting(damaged);
    renderAt(path, context);
    const alert = (await screen.findByText(title)).closest('[role="alert"]')!;
    expect(alert.textContent).toContain(DAMAGED);
    expect(screen.queryByText(empty)).toBeNull();

    repair();
    fireEvent.click(screen.getByRole('button', { name: 'Prøv igen' }));
    expect(await screen.findByText(whole)).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
