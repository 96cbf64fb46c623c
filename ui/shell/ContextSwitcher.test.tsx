// @vitest-environment jsdom
// Context switcher against a real database: its texts with nothing, an
// education without a year, and a year; switching to an archived education
// makes its latest year active; the popup closes on Escape; its lines stand
// only between sections, never at its top; a failed read of the popup's
// lists shows its reason instead of an empty popup.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getActiveContext, setActiveEducation, setActiveYear } from '../data/activeContext';
import { createEducation, setEducationArchived } from '../data/educations';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { createYear, setYearArchived } from '../data/years';
import { ActiveContextProvider } from './ActiveContext';
import { ContextSwitcher } from './ContextSwitcher';
import { CreateDialogsProvider } from './kit/createDialogs';
import { DialogProvider } from './kit/dialogs';
import { ToastProvider } from './kit/toast';

useTestDatabase();
// Reloads still running when a test ends finish on its database before it goes.
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 50));
  cleanup();
});

/** The switcher's button, once the active context is known and the provider draws it. */
async function renderSwitcher() {
  render(
    <MemoryRouter>
      <ToastProvider>
        <DialogProvider>
          <ActiveContextProvider>
            <CreateDialogsProvider>
              <ContextSwitcher />
            </CreateDialogsProvider>
          </ActiveContextProvider>
        </DialogProvider>
      </ToastProvider>
    </MemoryRouter>,
  );
  return screen.findByTitle('Skift uddannelse');
}

const text = (element: HTMLElement) => element.textContent?.replace(/\s+/g, ' ').trim();

describe('button texts', () => {
  it.each([
    ['nothing', async () => {}, 'Ingen uddannelseTilføj din første'],
    ['an education without a year', async () => setActiveEducation(await createEducation('Jura')), 'JUJuraIntet skoleår'],
    [
      'a year',
      async () => setActiveYear(await createYear(await createEducation('Datalogi på KU'), '1. semester')),
      'DPDatalogi på KU1. semester',
    ],
  ])('with %s', async (_name, seed, expected) => {
    await seed();
    const button = await renderSwitcher();
    await waitFor(() => expect(text(button)).toBe(expected));
  });
});

describe('popup', () => {
  it('holds only the two footer actions when there is no education, and closes on Escape', async () => {
    fireEvent.click(await renderSwitcher());
    const popup = screen.getByRole('dialog', { name: 'Skift uddannelse' });
    expect(within(popup).getAllByRole('button').map((b) => b.textContent)).toEqual([
      'Tilføj uddannelse',
      'Administrér uddannelser',
    ]);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('switches to an archived education and makes its latest year active', async () => {
    const old = await createEducation('Folkeskole');
    await createYear(old, '8. klasse');
    const ninth = await createYear(old, '9. klasse');
    await setEducationArchived(old, true);
    await setActiveYear(await createYear(await createEducation('STX'), '1.G'));

    const button = await renderSwitcher();
    await waitFor(() => expect(text(button)).toContain('STX'));
    fireEvent.click(button);
    const popup = screen.getByRole('dialog', { name: 'Skift uddannelse' });
    const row = await within(popup).findByRole('button', { name: /Folkeskole/ });
    expect(row.textContent).toContain('Arkiveret');
    fireEvent.click(row);
    expect(screen.queryByRole('dialog')).toBeNull();
    await screen.findByText('Skiftet til Folkeskole');
    expect((await getActiveContext()).year?.id).toBe(ninth);
    await waitFor(() => expect(text(button)).toBe('FOFolkeskole9. klasse'));
  });

  it('marks an archived active education and fades its archived years', async () => {
    const education = await createEducation('HF');
    const archivedYear = await createYear(education, '1.HF');
    await setActiveYear(await createYear(education, '2.HF'));
    await setYearArchived(archivedYear, true);
    await setEducationArchived(education, true);
    fireEvent.click(await renderSwitcher());
    const popup = screen.getByRole('dialog', { name: 'Skift uddannelse' });
    await within(popup).findByText('Aktiv uddannelse · arkiveret');
    expect(within(popup).getByRole('button', { name: '1.HF' }).className).toContain('is-faded');
    expect(within(popup).getByRole('button', { name: '2.HF' }).getAttribute('aria-pressed')).toBe('true');
  });
});

describe('popup lines', () => {
  const sections = (popup: HTMLElement) =>
    [...popup.children].map((child) =>
      child.getAttribute('role') === 'separator' ? 'line' : child.className.replace(/^switcher-/, ''),
    );

  it.each([
    ['no education', async () => {}, ['footer']],
    ['one education', async () => setActiveEducation(await createEducation('Jura')), ['active', 'line', 'footer']],
    [
      'two educations',
      async () => {
        await createEducation('STX');
        await setActiveEducation(await createEducation('Jura'));
      },
      ['active', 'line', 'others', 'line', 'footer'],
    ],
  ])('with %s', async (_name, seed, expected) => {
    await seed();
    fireEvent.click(await renderSwitcher());
    const popup = screen.getByRole('dialog', { name: 'Skift uddannelse' });
    await waitFor(() => expect(sections(popup)).toEqual(expected));
  });
});

describe('a failed read', () => {
  it('shows the reason and a way to try again in the popup', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await createYear(await createEducation('STX'), '1.G');
    await damageTableForTesting('education');
    // Without the provider, whose own read of the same table would fail first.
    render(
      <MemoryRouter>
        <DialogProvider>
          <CreateDialogsProvider>
            <ContextSwitcher />
          </CreateDialogsProvider>
        </DialogProvider>
      </MemoryRouter>,
    );
    fireEvent.click(screen.getByTitle('Skift uddannelse'));
    const popup = screen.getByRole('dialog', { name: 'Skift uddannelse' });
    const alert = await within(popup).findByRole('alert');
    expect(text(alert)).toContain('Uddannelserne kunne ikke indlæses');
    expect(text(alert)).toContain('Databasefilen er beskadiget');
    expect(within(popup).getByRole('button', { name: 'Prøv igen' })).toBeTruthy();
    expect(within(popup).getByRole('button', { name: 'Tilføj uddannelse' })).toBeTruthy();
  });
});
