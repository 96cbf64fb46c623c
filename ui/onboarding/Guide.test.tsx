// @vitest-environment jsdom
// The guide over the real frame and a real database. Groups: the first start
// (drawn over the frame, "show" stored at once, the education and year
// made and shown, skipping); the subject step (colours and icons in order,
// double presses, the folder import, a failed create); a student with data; the way back from
// the settings page.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getActiveContext, setActiveYear } from '../data/activeContext';
import { createEducation, listEducations } from '../data/educations';
import { getSetting, setSetting } from '../data/settings';
import { createSubject, listSubjectsForYear } from '../data/subjects';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { createYear, listYears } from '../data/years';
import { ActiveContextProvider } from '../shell/ActiveContext';
import { DialogProvider } from '../shell/kit/dialogs';
import { ToastProvider } from '../shell/kit/toast';
import { Layout } from '../shell/Layout';
import { GuideGate } from './GuideGate';

useTestDatabase();
// Reloads still running when a test ends finish on its database before it goes.
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

function Address() {
  return <output aria-label="Adresse">{useLocation().pathname}</output>;
}
const address = () => screen.getByLabelText('Adresse').textContent;

/** The real frame with the guide's gate, as the app mounts it, over a stand-in home page. */
function renderApp(entry = '/') {
  render(
    <ToastProvider>
      <DialogProvider>
        <ActiveContextProvider>
          <MemoryRouter initialEntries={[entry]}>
            <Routes>
              <Route path="/" element={<Layout overlay={<GuideGate />} />}>
                <Route index element={<h1>Hjem</h1>} />
                <Route path="somewhere" element={<p>Et andet sted</p>} />
              </Route>
            </Routes>
            <Address />
          </MemoryRouter>
        </ActiveContextProvider>
      </DialogProvider>
    </ToastProvider>,
  );
}

const guide = () => screen.findByRole('dialog', { name: 'Guide' });
const next = async (label: string) => fireEvent.click(within(await guide()).getByRole('button', { name: label }));
const progress = async () => within(await guide()).getByRole('progressbar').getAttribute('aria-valuetext');

async function toSubjectStep(education = 'STX', year = '1.g') {
  renderApp();
  await next('Kom i gang');
  fireEvent.change(await screen.findByPlaceholderText('Fx STX, 9. klasse eller Jura'), { target: { value: education } });
  fireEvent.change(screen.getByPlaceholderText('Fx 1.g, 2026/27 eller 1. semester'), { target: { value: year } });
  await next('Næste');
  await screen.findByText('Hvilke fag har du?');
}

async function yearSubjects() {
  const { year } = await getActiveContext();
  return (await listSubjectsForYear(year!.id)).map(({ name, color, icon }) => [name, color, icon]);
}

describe('first start', () => {
  it('draws "Velkommen!" over the frame and stores "show" at once', async () => {
    renderApp();
    expect(within(await guide()).getByRole('heading', { name: 'Velkommen!' })).toBeTruthy();
    expect(within(await guide()).getByRole('button', { name: 'Kom i gang' })).toBeTruthy();
    expect(await progress()).toBe('Trin 1 af 4');
    // The page is there underneath.
    expect(screen.getByRole('heading', { name: 'Hjem' })).toBeTruthy();
    await waitFor(async () => expect(await getSetting('guide')).toBe('show'));
  });

  it('keeps Tab going round its card, never to the page underneath', async () => {
    renderApp();
    const step = await guide();
    const [skip, start] = [within(step).getByRole('button', { name: 'Spring guiden over' }), within(step).getByRole('button', { name: 'Kom i gang' })];
    start.focus();
    fireEvent.keyDown(start, { key: 'Tab' });
    expect(document.activeElement).toBe(skip);
    fireEvent.keyDown(skip, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(start);
  });

  it('makes the education and the year, makes the year active, and the sidebar and switcher show them', async () => {
    renderApp();
    await next('Kom i gang');
    const educationField = await screen.findByPlaceholderText('Fx STX, 9. klasse eller Jura');
    expect(document.activeElement).toBe(educationField);
    const nextButton = within(await guide()).getByRole('button', { name: 'Næste' }) as HTMLButtonElement;
    expect(nextButton.disabled).toBe(true);
    fireEvent.change(educationField, { target: { value: 'STX' } });
    expect(nextButton.disabled).toBe(true);
    fireEvent.change(screen.getByPlaceholderText('Fx 1.g, 2026/27 eller 1. semester'), { target: { value: '  1.g ' } });
    expect(nextButton.disabled).toBe(false);
    fireEvent.keyDown(educationField, { key: 'Enter' });
    await screen.findByText('Hvilke fag har du?');
    expect(await progress()).toBe('Trin 3 af 4');

    const { education, year } = await getActiveContext();
    expect([education?.name, year?.name]).toEqual(['STX', '1.g']);
    expect((await listEducations()).length).toBe(1);
    const switcher = screen.getByTitle('Skift uddannelse');
    await waitFor(() => expect(switcher.textContent).toContain('STX'));
    expect(switcher.textContent).toContain('1.g');
    // The sidebar now offers the year's first subject.
    expect(await screen.findByRole('button', { name: 'Opret dit første fag' })).toBeTruthy();
  });

  it('asks only for the year when an education is active without one', async () => {
    const education = await createEducation('Jura');
    renderApp();
    await next('Vis mig det');
    const yearField = await screen.findByPlaceholderText('Fx 1.g, 2026/27 eller 1. semester');
    expect(screen.queryByPlaceholderText('Fx STX, 9. klasse eller Jura')).toBeNull();
    fireEvent.change(yearField, { target: { value: '1. semester' } });
    await next('Næste');
    await screen.findByText('Hvilke fag har du?');
    expect((await listYears()).map((row) => [row.education_id, row.name])).toEqual([[education, '1. semester']]);
    expect((await getActiveContext()).year?.name).toBe('1. semester');
  });

  it('"Spring guiden over" on step 1 stores "done", creates nothing and shows the home page', async () => {
    renderApp('/somewhere');
    await next('Kom i gang');
    fireEvent.change(await screen.findByPlaceholderText('Fx STX, 9. klasse eller Jura'), { target: { value: 'STX' } });
    await next('Spring guiden over');
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Guide' })).toBeNull());
    expect(await getSetting('guide')).toBe('done');
    expect(await listEducations()).toEqual([]);
    expect(address()).toBe('/');
  });

  it('a failed finish says why and the guide stays', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    renderApp();
    await guide();
    await waitFor(async () => expect(await getSetting('guide')).toBe('show'));
    await damageTableForTesting('setting');
    await next('Spring guiden over');
    expect(await screen.findByText(/Databasefilen er beskadiget/)).toBeTruthy();
    expect(await guide()).toBeTruthy();
    vi.restoreAllMocks();
  });

  it('goes through all four steps and back, and the last button finishes', async () => {
    await toSubjectStep();
    fireEvent.click(within(await guide()).getByRole('button', { name: 'Tilbage' }));
    // Back on step 1 the pair is there now: no form, just their names.
    expect(await within(await guide()).findByText('STX · 1.g')).toBeTruthy();
    expect(screen.queryByPlaceholderText('Fx 1.g, 2026/27 eller 1. semester')).toBeNull();
    await next('Næste');
    await next('Spring over');
    expect(await screen.findByText('Du er klar!')).toBeTruthy();
    expect(await progress()).toBe('Trin 4 af 4');
    const tips = within(await guide()).getAllByRole('listitem').map((item) => item.querySelector('strong')!.textContent);
    expect(tips).toEqual(['Noter', 'Opgaver', 'Vedhæft filer', 'Søg i alt', 'Backup']);
    expect(within(await guide()).getByText(/^Tryk Ctrl\+K for at finde noget/)).toBeTruthy();
    await next('Gå til TAVRUN');
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Guide' })).toBeNull());
    expect(await getSetting('guide')).toBe('done');
    expect((await listEducations()).length).toBe(1);
  });
});

describe('subject step', () => {
  it('gives the subjects sky/book, mint/calculator and butter/flask in order, also when pressed in quick succession', async () => {
    await toSubjectStep();
    const step = await guide();
    // Two suggestions before the list has caught up with the first.
    fireEvent.click(within(step).getByRole('button', { name: '+ Dansk' }));
    fireEvent.click(within(step).getByRole('button', { name: '+ Engelsk' }));
    await waitFor(async () => expect((await yearSubjects()).length).toBe(2));
    fireEvent.change(within(step).getByLabelText('Navn på fag'), { target: { value: ' Fysik ' } });
    fireEvent.click(within(step).getByRole('button', { name: 'Tilføj' }));
    await waitFor(async () => expect((await yearSubjects()).length).toBe(3));
    expect(await yearSubjects()).toEqual([
      ['Dansk', 'sky', 'book'],
      ['Engelsk', 'mint', 'calc'],
      ['Fysik', 'butter', 'lab'],
    ]);
    const chips = await within(step).findByRole('list', { name: 'Dine fag' });
    await waitFor(() => expect(within(chips).getAllByRole('listitem').map((chip) => chip.textContent)).toEqual(['Dansk', 'Engelsk', 'Fysik']));
    expect((within(step).getByLabelText('Navn på fag') as HTMLInputElement).value).toBe('');
    expect(within(step).queryByRole('button', { name: '+ Dansk' })).toBeNull();
    expect(within(step).getByRole('button', { name: 'Næste' })).toBeTruthy();
  });

  it.each([
    ['"+ Dansk"', 'Dansk', null],
    ['"Tilføj"', 'Kemi', 'Kemi'],
  ])('a double press of %s within 30 ms makes one subject', async (_, name, typed) => {
    await toSubjectStep();
    const step = await guide();
    if (typed) fireEvent.change(within(step).getByLabelText('Navn på fag'), { target: { value: typed } });
    const button = within(step).getByRole('button', { name: typed ? 'Tilføj' : `+ ${name}` });
    await act(async () => {
      button.click();
      await new Promise((resolve) => setTimeout(resolve, 10));
      button.click();
    });
    await waitFor(() => expect(within(step).getAllByRole('listitem').length).toBe(1));
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(await yearSubjects()).toEqual([[name, 'sky', 'book']]);
  });

  it('adds nothing for a name the year has in other letter case, and hides that suggestion', async () => {
    await toSubjectStep();
    const { year } = await getActiveContext();
    await createSubject(year!.id, 'matematik', 'coral', 'atom');
    const step = await guide();
    await waitFor(() => expect(within(step).queryByRole('button', { name: '+ Matematik' })).toBeNull());
    fireEvent.change(within(step).getByLabelText('Navn på fag'), { target: { value: 'MATEMATIK ' } });
    fireEvent.click(within(step).getByRole('button', { name: 'Tilføj' }));
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(await yearSubjects()).toEqual([['matematik', 'coral', 'atom']]);
  });

  it('"Importér mapper" opens the folder import over the guide, which stays on its step', async () => {
    await toSubjectStep();
    fireEvent.click(within(await guide()).getByRole('button', { name: 'Importér mapper' }));
    const dialog = await screen.findByRole('dialog', { name: 'Importér dine noter' });
    expect(await within(dialog).findByText(/til STX · 1\.g/)).toBeTruthy();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Luk' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Importér dine noter' })).toBeNull());
    expect(within(await guide()).getByText('Hvilke fag har du?')).toBeTruthy();
  });

  it('a failed create says why, and the suggestion can be pressed again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await toSubjectStep();
    const step = await guide();
    const restore = await damageTableForTesting('subject');
    fireEvent.click(within(step).getByRole('button', { name: '+ Dansk' }));
    expect(await screen.findByText(/Databasefilen er beskadiget/)).toBeTruthy();
    restore();
    fireEvent.click(await within(step).findByRole('button', { name: '+ Dansk' }));
    await waitFor(async () => expect(await yearSubjects()).toEqual([['Dansk', 'sky', 'book']]));
    vi.restoreAllMocks();
  });
});

describe('a student with data', () => {
  it('sees what is new, and step 1 shows the existing pair without a form', async () => {
    const education = await createEducation('HHX');
    await setActiveYear(await createYear(education, '2.g'));
    await setSetting('guide', 'show');
    renderApp();
    const step = await guide();
    expect(within(step).getByRole('heading', { name: 'Nyt i TAVRUN' })).toBeTruthy();
    await next('Vis mig det');
    expect(await within(step).findByText('HHX · 2.g')).toBeTruthy();
    expect(within(step).queryByRole('textbox')).toBeNull();
    await next('Næste');
    await screen.findByText('Hvilke fag har du?');
    expect((await listYears()).length).toBe(1);
  });

  it('draws nothing while the guide is done', async () => {
    await setSetting('guide', 'done');
    renderApp();
    await screen.findByTitle('Skift uddannelse');
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(screen.queryByRole('dialog', { name: 'Guide' })).toBeNull();
    expect(await getSetting('guide')).toBe('done');
  });
});
