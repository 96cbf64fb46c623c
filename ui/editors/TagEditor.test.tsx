// @vitest-environment jsdom
// The tag editor on a real database: adding by comma and Enter (an existing
// tag in another letter case is reused), removing by button and Backspace,
// suggestions from the tags in use, and a failed read with its reason.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNote } from '../data/notes';
import { addTagToNote, listAllTags, listNoteTags } from '../data/tags';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { TagEditor } from './TagEditor';

afterEach(cleanup);

describe('TagEditor', () => {
  useTestDatabase();

  async function setUp() {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Celler');
    const otherId = await createNote(subjectId, null, 'note', 'Væv');
    return { noteId, otherId };
  }

  const input = () => screen.getByPlaceholderText('Tilføj tag') as HTMLInputElement;
  const type = (text: string, key: string) => {
    fireEvent.change(input(), { target: { value: text } });
    fireEvent.keyDown(input(), { key });
  };
  const names = async (noteId: string) => (await listNoteTags(noteId)).map((tag) => tag.name);

  it('adds "#Biologi" on a comma and reuses it for "biologi" on Enter', async () => {
    const { noteId, otherId } = await setUp();
    render(<TagEditor noteId={noteId} />);
    type('#Biologi', ',');
    await waitFor(async () => expect(await names(noteId)).toEqual(['Biologi']));
    expect(input().value).toBe('');
    await screen.findByText('#Biologi');

    cleanup();
    render(<TagEditor noteId={otherId} />);
    type('biologi', 'Enter');
    await waitFor(async () => expect(await names(otherId)).toEqual(['Biologi']));
    expect((await listAllTags()).map((tag) => [tag.name, tag.uses])).toEqual([['Biologi', 2]]);
  });

  it('ignores a blank entry and removes by button and by Backspace in the empty input', async () => {
    const { noteId } = await setUp();
    await addTagToNote(noteId, 'Arv');
    await addTagToNote(noteId, 'Celle');
    render(<TagEditor noteId={noteId} />);
    await screen.findByText('#Celle');
    type('   ', 'Enter');
    fireEvent.click(screen.getByRole('button', { name: 'Fjern tag Arv' }));
    await waitFor(async () => expect(await names(noteId)).toEqual(['Celle']));
    await waitFor(() => expect(screen.queryByText('#Arv')).toBeNull());
    fireEvent.keyDown(input(), { key: 'Backspace' });
    await waitFor(async () => expect(await names(noteId)).toEqual([]));
  });

  it('suggests tags in use that start with the text and that the note lacks, most used first', async () => {
    const { noteId, otherId } = await setUp();
    for (const name of ['Biokemi', 'Biologi', 'Fysik']) await addTagToNote(otherId, name);
    const third = await createNote((await makeTree('B', '2.g', 'Kemi')).subjectId, null);
    await addTagToNote(third, 'Biologi');
    await addTagToNote(noteId, 'Biokemi');
    render(<TagEditor noteId={noteId} />);
    await screen.findByText('#Biokemi');
    fireEvent.change(input(), { target: { value: 'bio' } });
    const options = await screen.findAllByRole('option');
    expect(options.map((option) => option.textContent)).toEqual(['#Biologi']);
    fireEvent.mouseDown(options[0]);
    await waitFor(async () => expect(await names(noteId)).toEqual(['Biokemi', 'Biologi']));
  });

  it('says why the note\'s tags could not be read, and shows them once "Prøv igen" reads them', async () => {
    const { noteId } = await setUp();
    await addTagToNote(noteId, 'Biologi');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const restore = await damageTableForTesting('tag');
    render(<TagEditor noteId={noteId} />);
    await screen.findByText('Notens tags kunne ikke indlæses');
    screen.getByText('Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.');
    restore();
    fireEvent.click(screen.getByRole('button', { name: 'Prøv igen' }));
    await screen.findByText('#Biologi');
    expect(screen.queryByText('Notens tags kunne ikke indlæses')).toBeNull();
    vi.restoreAllMocks();
  });
});
