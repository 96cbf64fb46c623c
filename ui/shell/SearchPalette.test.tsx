// @vitest-environment jsdom
// The search palette over a real database. Groups: opening (cleared, focused,
// the intro text); typing (one search after the pause, clearing without a
// search, no results); keys and choosing a result; a failing search; snippets
// drawn as text.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { writeBatch } from '../data/db';
import { createNote, saveNoteContent } from '../data/notes';
import { resetSearchIndexForTesting } from '../data/search/buildIndex';
import * as search from '../data/search/search';
import { useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { ToastProvider } from './kit/toast';
import { SearchPalette, type FileViewer } from './SearchPalette';

// The real search, counted.
vi.mock('../data/search/search', async (importOriginal) => {
  const real = await importOriginal<typeof import('../data/search/search')>();
  return { ...real, searchAll: vi.fn(real.searchAll) };
});
const searchAll = vi.mocked(search.searchAll);

// jsdom lays nothing out; the palette's scrolling is recorded instead.
const scrolled = vi.fn();
Element.prototype.scrollIntoView = function scrollIntoView(this: Element, options?: unknown) {
  scrolled(this.querySelector('.palette-row-title')?.textContent, options);
};

useTestDatabase();
beforeEach(() => {
  scrolled.mockClear();
  resetSearchIndexForTesting();
  searchAll.mockClear();
});
afterEach(cleanup);

const INTRO = 'Søger på tværs af noter, opgaver, begreber og indholdet i dine PDF-, Word- og PowerPoint-filer — helt offline.';

function Where() {
  return <output aria-label="adresse">{useLocation().pathname}</output>;
}

// Stands in for the attachment viewer, which lives above the shell.
const fileViewer: FileViewer = (attachment, onClose) => (
  <div role="dialog" aria-label={`Fil ${attachment.file_name}`}>
    <button type="button" onClick={onClose}>
      Luk fil
    </button>
  </div>
);

function Harness({ startOpen = true }: { startOpen?: boolean }) {
  const [open, setOpen] = useState(startOpen);
  return (
    <MemoryRouter initialEntries={['/']}>
      <ToastProvider>
        <button type="button" onClick={() => setOpen(true)}>
          åbn
        </button>
        <span>{open ? 'åben' : 'lukket'}</span>
        <SearchPalette open={open} onClose={() => setOpen(false)} fileViewer={fileViewer} />
        <Routes>
          <Route path="*" element={<Where />} />
        </Routes>
      </ToastProvider>
    </MemoryRouter>
  );
}

const input = () => screen.getByRole('textbox', { name: 'Søg i alt' });
const options = () => screen.queryAllByRole('option');
const selectedTitle = () => screen.getByRole('option', { selected: true }).querySelector('.palette-row-title')?.textContent;

async function notes(titles: string[]): Promise<string[]> {
  const { subjectId } = await makeTree('STX', '1.G', 'Kemi');
  const ids: string[] = [];
  for (const title of titles) ids.push(await createNote(subjectId, null, 'note', title));
  return ids;
}

async function type(text: string) {
  fireEvent.change(input(), { target: { value: text } });
}

describe('opening', () => {
  it('opens cleared and focused with the intro text, each time', async () => {
    await notes(['Titrering']);
    render(<Harness />);
    await waitFor(() => expect(document.activeElement).toBe(input()));
    expect(screen.getByText(INTRO)).toBeTruthy();
    await type('titrering');
    await waitFor(() => expect(options()).toHaveLength(1));

    fireEvent.keyDown(input(), { key: 'Escape' });
    expect(screen.getByText('lukket')).toBeTruthy();
    fireEvent.click(screen.getByText('åbn'));
    expect((input() as HTMLInputElement).value).toBe('');
    expect(options()).toHaveLength(0);
    expect(screen.getByText(INTRO)).toBeTruthy();
  });
});

describe('typing', () => {
  it('searches once, 120 ms after the last letter, with the limit 30', async () => {
    await notes(['Matematik']);
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      render(<Harness />);
      for (const prefix of ['m', 'ma', 'mat', 'mate', 'matem']) {
        await type(prefix);
        act(() => vi.advanceTimersByTime(50));
      }
      expect(searchAll).not.toHaveBeenCalled();
      act(() => vi.advanceTimersByTime(70));
      expect(searchAll).toHaveBeenCalledTimes(1);
      expect(searchAll).toHaveBeenCalledWith('matem', { limit: 30 });
    } finally {
      vi.useRealTimers();
    }
    await waitFor(() => expect(options()).toHaveLength(1));
  });

  it('empties the list at once when the field is cleared, without searching', async () => {
    await notes(['Matematik']);
    render(<Harness />);
    await type('matematik');
    await waitFor(() => expect(options()).toHaveLength(1));
    searchAll.mockClear();
    await type('  ');
    expect(options()).toHaveLength(0);
    expect(screen.getByText(INTRO)).toBeTruthy();
    await new Promise((resolve) => setTimeout(resolve, 200));
    expect(searchAll).not.toHaveBeenCalled();
  });

  it('says so when nothing is found, quoting the query as typed', async () => {
    await notes(['Matematik']);
    render(<Harness />);
    await type('Xyzq ');
    await screen.findByText('Ingen resultater for “Xyzq ”.');
  });
});

describe('keys and choosing', () => {
  it('moves the selection within the results and opens the selected one with Enter', async () => {
    const ids = await notes(Array.from({ length: 10 }, (_, i) => `Ion ${i + 101}`));
    render(<Harness />);
    await type('ion');
    await waitFor(() => expect(options()).toHaveLength(10));
    const titles = options().map((row) => row.querySelector('.palette-row-title')?.textContent);
    expect(selectedTitle()).toBe(titles[0]);
    fireEvent.keyDown(input(), { key: 'ArrowUp' });
    expect(selectedTitle()).toBe(titles[0]);
    for (let i = 0; i < 11; i++) fireEvent.keyDown(input(), { key: 'ArrowDown' });
    expect(selectedTitle()).toBe(titles[9]);
    expect(scrolled).toHaveBeenLastCalledWith(titles[9], { block: 'nearest' });
    fireEvent.keyDown(input(), { key: 'ArrowUp' });
    expect(selectedTitle()).toBe(titles[8]);

    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(screen.getByText('lukket')).toBeTruthy();
    const id = ids[Number(titles[8]!.slice(4)) - 101];
    expect(screen.getByRole('status', { name: 'adresse' }).textContent).toBe(`/notes/${id}`);
  });

  it('selects a row under the pointer and opens it on a click', async () => {
    const [, second] = await notes(['Ion 101', 'Ion 102']);
    render(<Harness />);
    await type('ion');
    await waitFor(() => expect(options()).toHaveLength(2));
    const [first, row] = [options()[0]!, options().find((option) => option.textContent?.includes('Ion 102'))!];
    // The browser's own moves under a resting pointer (the list filled or
    // scrolled under it) come at one position: they leave the keys' choice.
    fireEvent.mouseMove(row, { screenX: 200, screenY: 300 });
    fireEvent.mouseMove(row, { screenX: 200, screenY: 300 });
    expect(first.getAttribute('aria-selected')).toBe('true');
    // The pointer really moving chooses the row under it.
    fireEvent.mouseMove(row, { screenX: 204, screenY: 301 });
    expect(row.getAttribute('aria-selected')).toBe('true');
    fireEvent.click(row);
    expect(screen.getByRole('status', { name: 'adresse' }).textContent).toBe(`/notes/${second}`);
  });

  it('does nothing on Enter without results', async () => {
    await notes(['Matematik']);
    render(<Harness />);
    await type('xyzq');
    await screen.findByText('Ingen resultater for “xyzq”.');
    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(screen.getByText('åben')).toBeTruthy();
    expect(screen.getByRole('status', { name: 'adresse' }).textContent).toBe('/');
  });

  it('closes on a press on the backdrop, not on the panel', async () => {
    render(<Harness />);
    fireEvent.mouseDown(screen.getByRole('dialog', { name: 'Søg i alt' }));
    expect(screen.getByText('åben')).toBeTruthy();
    fireEvent.mouseDown(document.querySelector('.palette-backdrop')!);
    expect(screen.getByText('lukket')).toBeTruthy();
  });
});

describe('choosing a file', () => {
  async function fileOfNote(): Promise<{ note: string; file: string }> {
    const [note] = await notes(['Rapport']);
    const file = 'file-1';
    await writeBatch(
      [
        'INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
        [file, 'note', note, 'kilder.docx', 'application/octet-stream', 10, 'file-1.docx', '2026-01-01T00:00:00.000Z'],
      ],
      ["INSERT INTO attachment_text (attachment_id, text, status, updated_at) VALUES (?, 'Spektroskopi', 'ok', ?)", [file, '2026-01-01T00:00:00.000Z']],
    );
    return { note, file };
  }

  it('opens the owner’s page with the file’s viewer above it, which stays until it is closed', async () => {
    const { note } = await fileOfNote();
    render(<Harness />);
    await type('spektroskopi');
    await waitFor(() => expect(options()).toHaveLength(1));
    fireEvent.keyDown(input(), { key: 'Enter' });
    await screen.findByRole('dialog', { name: 'Fil kilder.docx' });
    expect(screen.getByText('lukket')).toBeTruthy();
    expect(screen.getByRole('status', { name: 'adresse' }).textContent).toBe(`/notes/${note}`);
    fireEvent.click(screen.getByText('Luk fil'));
    expect(screen.queryByRole('dialog', { name: 'Fil kilder.docx' })).toBeNull();
  });

  it('opens only the page when the file is gone by the time it is chosen', async () => {
    const { note, file } = await fileOfNote();
    render(<Harness />);
    await type('spektroskopi');
    await waitFor(() => expect(options()).toHaveLength(1));
    await writeBatch(['DELETE FROM attachment WHERE id = ?', [file]]);
    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(screen.getByRole('status', { name: 'adresse' }).textContent).toBe(`/notes/${note}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.queryByRole('dialog', { name: /^Fil / })).toBeNull();
  });

  it('says so when the file cannot be read, and still opens the page', async () => {
    const { note } = await fileOfNote();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<Harness />);
    await type('spektroskopi');
    await waitFor(() => expect(options()).toHaveLength(1));
    // The row can no longer be read at all.
    await writeBatch(['ALTER TABLE attachment RENAME TO attachment_unreadable', []]);
    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(screen.getByRole('status', { name: 'adresse' }).textContent).toBe(`/notes/${note}`);
    await screen.findByText('Filen kunne ikke åbnes: Noget gik galt i databasen.');
    expect(screen.queryByRole('dialog', { name: /^Fil / })).toBeNull();
    vi.mocked(console.error).mockRestore();
  });
});

describe('closing and opening again', () => {
  it('gives the focus back to where it was', async () => {
    render(<Harness />);
    await waitFor(() => expect(document.activeElement).toBe(input()));
    fireEvent.keyDown(input(), { key: 'Escape' });
    const opener = screen.getByText('åbn');
    opener.focus();
    fireEvent.click(opener);
    await waitFor(() => expect(document.activeElement).toBe(input()));
    fireEvent.keyDown(input(), { key: 'Escape' });
    expect(document.activeElement).toBe(opener);
  });

  it('drops the answer of a search still running when the palette was closed', async () => {
    await notes(['Matematik']);
    let finish: (value: search.SearchResult[]) => void = () => {};
    render(<Harness />);
    searchAll.mockImplementationOnce(() => new Promise((resolve) => (finish = resolve)));
    await type('matematik');
    await waitFor(() => expect(searchAll).toHaveBeenCalledTimes(1));
    fireEvent.keyDown(input(), { key: 'Escape' });
    fireEvent.click(screen.getByText('åbn'));
    const stale = await search.searchAll('matematik');
    await act(async () => finish(stale));
    expect(screen.getByText(INTRO)).toBeTruthy();
    // typed again, before the new search has run: nothing of the old answer shows
    await type('fysik');
    expect(options()).toHaveLength(0);
  });
});

describe('failures and untrusted text', () => {
  it('keeps the previous results when a search fails', async () => {
    await notes(['Matematik']);
    render(<Harness />);
    await type('matematik');
    await waitFor(() => expect(options()).toHaveLength(1));
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    searchAll.mockRejectedValueOnce(new Error('disk I/O error'));
    await type('matematikken');
    await waitFor(() => expect(error).toHaveBeenCalled());
    expect(options()).toHaveLength(1);
    expect(screen.getByRole('listbox').parentElement?.getAttribute('aria-busy')).toBe('false');
    expect(screen.getByRole('alert').textContent).toMatch(/^Søgningen mislykkedes: /);
    await type('matematik');
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
  });

  it('draws a title and snippet that look like markup as text', async () => {
    const [id] = await notes(['<img src=x onerror=alert(1)> Kemi']);
    await saveNoteContent(id, '{}', '<b>fed</b> kemi <script>alert(1)</script>');
    render(<Harness />);
    await type('kemi');
    await waitFor(() => expect(options().length).toBeGreaterThan(0));
    const row = options()[0];
    expect(row.querySelector('img, b, script')).toBeNull();
    expect(row.textContent).toContain('<img src=x onerror=alert(1)> Kemi');
    expect(row.textContent).toContain('<b>fed</b>');
  });
});
