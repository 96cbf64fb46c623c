// @vitest-environment jsdom
// The settings page over a real database: the name saved trimmed or removed,
// the theme applied on the click, the local data's counts and file line, the
// guide brought back; failed writes report their reason and put the control
// back; the desktop's folder button and the help mail.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { File as NodeFile } from 'node:buffer';
import { MemoryRouter, Route } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAssignment } from '../../data/assignments';
import { addAttachment } from '../../data/attachments';
import { createEducation } from '../../data/educations';
import { createFolder } from '../../data/folders';
import { createNote } from '../../data/notes';
import { getSetting, setSetting } from '../../data/settings';
import { createSubject } from '../../data/subjects';
import { useMemoryAttachmentStore } from '../../data/testAttachments';
import { damageTableForTesting, useTestDatabase } from '../../data/testing';
import { createYear } from '../../data/years';
import { installTestBridge, removeTestBridge } from '../../shell/ipc/testBridge';
import { DialogProvider } from '../../shell/kit/dialogs';
import { ToastProvider } from '../../shell/kit/toast';
import { THEME_KEY } from '../../shell/theme';
import { GuideGate } from '../../onboarding/GuideGate';
import { UpdatesProvider } from '../../updates/UpdatesProvider';
import HomePage from '../HomePage';
import { renderRoutes } from '../pageTesting';
import { AboutCard } from './AboutCard';
import SettingsPage from './SettingsPage';

useTestDatabase();
useMemoryAttachmentStore();

function renderPage() {
  render(
    <ToastProvider>
      <DialogProvider>
        <UpdatesProvider>
          <SettingsPage />
        </UpdatesProvider>
      </DialogProvider>
    </ToastProvider>,
  );
}

const card = (title: string) => screen.getByRole('region', { name: title });
const nameField = () => screen.findByLabelText(/^Dit fornavn/) as Promise<HTMLInputElement>;
const isDark = () => document.documentElement.classList.contains('dark');

beforeEach(() => {
  localStorage.clear();
  document.documentElement.classList.remove('dark');
  window.matchMedia = (() => ({ matches: false, addEventListener: () => {} })) as unknown as typeof window.matchMedia;
});
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
  removeTestBridge();
  vi.restoreAllMocks();
});

describe('Dig', () => {
  it('stores the trimmed name with "Navn gemt"', async () => {
    renderPage();
    fireEvent.change(await nameField(), { target: { value: '  Freja ' } });
    fireEvent.click(screen.getByText('Gem'));
    expect(await screen.findByText('Navn gemt')).toBeTruthy();
    expect(await getSetting('userName')).toBe('Freja');
    expect((await nameField()).value).toBe('Freja');
  });

  it('removes the name for blanks, and the home greeting then has none', async () => {
    await setSetting('userName', 'Freja');
    renderPage();
    const field = await nameField();
    await waitFor(() => expect(field.value).toBe('Freja'));
    expect(field.maxLength).toBe(40);
    fireEvent.change(field, { target: { value: '   ' } });
    fireEvent.click(screen.getByText('Gem'));
    expect(await screen.findByText('Navn gemt')).toBeTruthy();
    expect(await getSetting('userName')).toBeNull();
    cleanup();
    renderRoutes(<Route path="/" element={<HomePage />} />, { entries: ['/'], activeContext: true });
    const heading = await screen.findByRole('heading', { level: 1 });
    expect(heading.textContent).not.toContain('Freja');
    expect(heading.textContent).not.toContain(',');
  });

  it('reports a failed save with its reason and puts the stored name back', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await setSetting('userName', 'Freja');
    renderPage();
    const field = await nameField();
    await waitFor(() => expect(field.value).toBe('Freja'));
    await damageTableForTesting('setting');
    fireEvent.change(field, { target: { value: 'Ida' } });
    fireEvent.click(screen.getByText('Gem'));
    expect(await screen.findByText(/Databasefilen er beskadiget/)).toBeTruthy();
    expect(screen.queryByText('Navn gemt')).toBeNull();
    await waitFor(() => expect(field.value).toBe('Freja'));
  });
});

describe('Udseende', () => {
  const pressed = (label: string) => screen.getByRole('button', { name: label }).getAttribute('aria-pressed');

  it('applies and stores the choice at once', () => {
    renderPage();
    expect(pressed('Lyst')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'Mørkt' }));
    expect(isDark()).toBe(true);
    expect(localStorage.getItem(THEME_KEY)).toBe('dark');
    expect(pressed('Mørkt')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'Følg systemet' }));
    expect(isDark()).toBe(false);
    expect(localStorage.getItem(THEME_KEY)).toBe('system');
  });

  it('reports a choice the storage refuses and keeps the previous one', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    renderPage();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('blocked', 'SecurityError');
    });
    fireEvent.click(screen.getByRole('button', { name: 'Mørkt' }));
    expect(await screen.findByText(/Valget af udseende kunne ikke gemmes, fordi appens lokale lager ikke kan skrives/)).toBeTruthy();
    expect(isDark()).toBe(false);
    expect(pressed('Lyst')).toBe('true');
    expect(pressed('Mørkt')).toBe('false');
  });
});

describe('Lokale data', () => {
  it('counts what is stored, says "filer" for one file, and follows a change', async () => {
    const education = await createEducation('STX');
    const year = await createYear(education, '1.g');
    await createYear(education, '2.g');
    const subject = await createSubject(year, 'Dansk', 'sky', 'book');
    const folder = await createFolder(subject, null, 'Noveller');
    await createFolder(subject, folder, 'Blicher');
    await createNote(subject, folder);
    await createAssignment({ subjectId: subject, title: 'Analyse' });
    await addAttachment('subject', subject, new NodeFile([new Uint8Array(2048)], 'a.pdf', { type: 'application/pdf' }) as unknown as File);
    renderPage();
    const local = await waitFor(() => {
      const region = card('Lokale data');
      within(region).getByText('Uddannelser');
      return region;
    });
    const counter = (label: string) => within(local).getByText(label).previousElementSibling?.textContent;
    expect(
      ['Uddannelser', 'Skoleår', 'Fag', 'Mapper', 'Noter', 'Opgaver'].map(counter),
    ).toEqual(['1', '2', '1', '2', '2', '1']);
    expect(within(local).getByText(/· 1 filer, 2 KB$/)).toBeTruthy();
    expect(within(local).queryByText('Vis datamappen')).toBeNull();

    await createEducation('HF');
    await waitFor(() => expect(counter('Uddannelser')).toBe('2'));
  });

  it('opens the data folder on the desktop, and says so when it cannot', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const opened: unknown[] = [];
    let refuse = false;
    installTestBridge({
      'plugin:path|resolve_directory': '/home/freja/.local/share/dk.belkar.tavrun',
      'plugin:path|join': (body: unknown) => (body as { paths: string[] }).paths.join('/'),
      'plugin:opener|open_path': (body: unknown) => {
        if (refuse) throw { code: 'missing', detail: 'no file at /home/freja/.local/share/dk.belkar.tavrun' };
        opened.push(body);
      },
    });
    renderPage();
    fireEvent.click(await screen.findByText('Vis datamappen'));
    await waitFor(() => expect(opened).toEqual([{ path: '/home/freja/.local/share/dk.belkar.tavrun' }]));
    refuse = true;
    fireEvent.click(screen.getByText('Vis datamappen'));
    expect(await screen.findByText('Mappen kunne ikke åbnes. Filen eller mappen findes ikke (længere).')).toBeTruthy();
    // The detail is for the log, never the screen.
    expect(screen.queryByText(/no file at/)).toBeNull();
    expect(screen.getByText(/Desktop-app · Virker offline/)).toBeTruthy();
  });
});

describe('Om TAVRUN', () => {
  it('names the preview, and "Vis guiden igen" stores "show"', async () => {
    await setSetting('guide', 'done');
    renderPage();
    const about = card('Om TAVRUN');
    expect(within(about).getByText(/Version 1\.3\.4 · databaseskema v6/)).toBeTruthy();
    expect(within(about).getByText(/Browser-forhåndsvisning · Virker offline · Ingen AI · Ingen konto/)).toBeTruthy();
    fireEvent.click(within(about).getByText('Vis guiden igen'));
    await waitFor(async () => expect(await getSetting('guide')).toBe('show'));
  });

  it('"Vis guiden igen" brings the guide back over the page', async () => {
    await setSetting('guide', 'done');
    render(
      <ToastProvider>
        <MemoryRouter>
          <UpdatesProvider>
            <AboutCard />
          </UpdatesProvider>
          <GuideGate />
        </MemoryRouter>
      </ToastProvider>,
    );
    expect(screen.queryByRole('dialog', { name: 'Guide' })).toBeNull();
    fireEvent.click(screen.getByText('Vis guiden igen'));
    expect(await screen.findByRole('dialog', { name: 'Guide' })).toBeTruthy();
  });

  it('reports a failed "Vis guiden igen" with its reason', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    renderPage();
    await damageTableForTesting('setting');
    fireEvent.click(screen.getByText('Vis guiden igen'));
    expect(await screen.findByText(/Databasefilen er beskadiget/)).toBeTruthy();
  });

  it.each([
    ['', false],
    ['hjaelp@belkar.dk', true],
  ])('with the support address %j the help box is shown: %s', (address, shown) => {
    render(
      <ToastProvider>
        <UpdatesProvider>
          <AboutCard supportEmail={address} />
        </UpdatesProvider>
      </ToastProvider>,
    );
    expect(screen.queryByText('Hjælp fra BELKAR') !== null).toBe(shown);
  });

  it('writes the help mail with subject and body encoded, nothing else', () => {
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    render(
      <ToastProvider>
        <UpdatesProvider>
          <AboutCard supportEmail="hjaelp@belkar.dk" />
        </UpdatesProvider>
      </ToastProvider>,
    );
    fireEvent.click(screen.getByText('Skriv til BELKAR'));
    expect(open).toHaveBeenCalledWith(
      'mailto:hjaelp@belkar.dk?subject=TAVRUN%201.3.4%20%E2%80%94%20hj%C3%A6lp&body=Hej%20BELKAR%2C%0A%0A(Skriv%20dit%20problem%20her.%20Noter%20og%20filer%20fra%20TAVRUN%20f%C3%B8lger%20ikke%20med.)%0A%0A%E2%80%94%0AVersion%201.3.4',
      '_blank',
      'noopener',
    );
  });
});
