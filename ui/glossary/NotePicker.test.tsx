// @vitest-environment jsdom
// The note picker on a real database: the recent notes for a blank search
// without the note being edited, keys and clicks, search results with their
// place, the empty list, and a failed read with its reason and retry.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFolder } from '../data/folders';
import { createNote, saveNoteContent } from '../data/notes';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { NotePicker } from './NotePicker';

useTestDatabase();
afterEach(cleanup);

async function notes() {
  const { subjectId } = await makeTree('Gymnasium', '1.g', 'Biologi');
  const folder = await createFolder(subjectId, null, 'Celler');
  const first = await createNote(subjectId, null, 'note', 'Arv');
  const second = await createNote(subjectId, folder, 'document', 'Mitose');
  const editing = await createNote(subjectId, null, 'note', 'Denne');
  await saveNoteContent(second, '', 'Kromosomer deler sig under mitose');
  return { first, second, editing };
}

const rows = () => screen.queryAllByRole('option').map((row) => [row.querySelector('.row-title')!.textContent, row.querySelector('.row-line')!.textContent, row.getAttribute('aria-selected')]);

describe('NotePicker', () => {
  it('lists recent notes without the edited one; arrows stop at the ends and Enter picks', async () => {
    const { editing, second } = await notes();
    const onPick = vi.fn();
    render(<NotePicker title="Link til en note" excludeId={editing} onPick={onPick} onClose={() => {}} />);
    await waitFor(() => expect(rows().length).toBe(2));
    const field = screen.getByPlaceholderText('Søg efter en note…');
    // Newest change first: Mitose's text was saved last.
    expect(rows()).toEqual([['Mitose', 'Biologi', 'true'], ['Arv', 'Biologi', 'false']]);
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown']) fireEvent.keyDown(field, { key });
    expect(rows().map(([, , selected]) => selected)).toEqual(['false', 'true']);
    fireEvent.keyDown(field, { key: 'ArrowUp' });
    fireEvent.keyDown(field, { key: 'ArrowUp' });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onPick).toHaveBeenCalledTimes(1);
    expect(onPick.mock.calls[0][0].id).toBe(second);
  });

  it('lists the notes the search finds with subject and folders, and says when none match', async () => {
    const { second } = await notes();
    const onPick = vi.fn();
    render(<NotePicker title="Link til en note" onPick={onPick} onClose={() => {}} />);
    const field = screen.getByPlaceholderText('Søg efter en note…');
    fireEvent.change(field, { target: { value: 'kromosomer' } });
    await waitFor(() => expect(rows()).toEqual([['Mitose', 'Biologi · Celler', 'true']]));
    fireEvent.click(screen.getByRole('option'));
    expect(onPick.mock.calls[0][0]).toMatchObject({ id: second, title: 'Mitose' });
    fireEvent.change(field, { target: { value: 'zebra' } });
    await screen.findByText('Ingen noter matcher.');
  });

  it('says why the notes could not be read and lists them once "Prøv igen" reads them', async () => {
    await notes();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const restore = await damageTableForTesting('note');
    render(<NotePicker title="Link til en note" onPick={() => {}} onClose={() => {}} />);
    await screen.findByText('Noterne kunne ikke hentes');
    screen.getByText('Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.');
    expect(screen.queryByText('Ingen noter matcher.')).toBeNull();
    restore();
    fireEvent.click(screen.getByRole('button', { name: 'Prøv igen' }));
    // Arv and Denne may carry the same time, so their order is left open.
    await waitFor(() => expect(rows().map(([title]) => title).sort()).toEqual(['Arv', 'Denne', 'Mitose']));
    vi.restoreAllMocks();
  });
});
