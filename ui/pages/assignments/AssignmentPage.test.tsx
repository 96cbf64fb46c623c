// @vitest-environment jsdom
// The assignment page on a real database. Groups: the fields (a blank title
// saved as "Unavngivet opgave"); parts (switching right after typing keeps
// each part's text where it was typed; a tab value it does not know shows the
// text); the material badge; the delete confirmation's count; a failed read
// and a missing assignment.
import type { Editor } from '@tiptap/core';
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Route } from 'react-router-dom';
import { describe, expect, it, vi } from 'vitest';
import { createAssignment, getAssignment, linkNoteToAssignment, listAssignmentItems } from '../../data/assignments';
import { createNote, getNote, saveNoteContent, setNoteArchived } from '../../data/notes';
import { resetSearchIndexForTesting } from '../../data/search/buildIndex';
import { damageTableForTesting, useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { address, cleanUpPagesAfterEach, renderRoutes } from '../pageTesting';
import AssignmentPage, { descriptionRows, tabOf } from './AssignmentPage';

const db = useTestDatabase();
cleanUpPagesAfterEach();

function openPage(path: string) {
  renderRoutes(<Route path="/assignments/:id" element={<AssignmentPage />} />, { entries: [path] });
}

async function shownEditor(): Promise<Editor> {
  let editor: Editor | undefined;
  await waitFor(() => {
    editor = (document.querySelector('.ProseMirror') as (HTMLElement & { editor?: Editor }) | null)?.editor;
    expect(editor).toBeTruthy();
  });
  return editor!;
}

async function withPart() {
  const { subjectId } = await makeTree();
  const id = await createAssignment({ subjectId, title: 'Synopsis' });
  const mainId = (await getAssignment(id))!.main_note_id!;
  const partId = await createNote(subjectId, null, 'note', 'Idéer', id);
  return { subjectId, id, mainId, partId };
}

describe('the assignment fields', () => {
  it('saves an erased title as "Unavngivet opgave" while the input stays empty', async () => {
    const { id } = await withPart();
    openPage(`/assignments/${id}`);
    const title = await screen.findByRole('textbox', { name: 'Titel' });
    fireEvent.change(title, { target: { value: '   ' } });
    await waitFor(async () => expect((await getAssignment(id))!.title).toBe('Unavngivet opgave'), { timeout: 2000 });
    expect((title as HTMLInputElement).value).toBe('   ');
  });

  it.each([
    ['', 2], ['en linje', 2], ['a\nb', 3], ['1\n2\n3\n4\n5\n6\n7\n8\n9\n10', 8],
  ])('gives the description %j %i rows', (text, rows) => {
    expect(descriptionRows(text)).toBe(rows);
  });

  it.each([
    ['material', 'material'], ['sources', 'sources'], ['cards', 'cards'], ['x', 'text'], [null, 'text'],
  ])('reads the tab %j as %j', (value, tab) => {
    expect(tabOf(value)).toBe(tab);
  });
});

describe('parts', () => {
  it('switching to another part right after typing keeps the text in the part it was typed in', async () => {
    const { id, mainId, partId } = await withPart();
    openPage(`/assignments/${id}?tab=unknown`);
    const main = await shownEditor();
    act(() => void main.commands.insertContent('ABC'));
    fireEvent.click(await screen.findByRole('tab', { name: 'Idéer' }));
    await waitFor(() => expect(address()).toBe(`/assignments/${id}?item=${partId}`));
    const part = await shownEditor();
    expect(part).not.toBe(main);
    act(() => void part.commands.insertContent('XYZ'));
    fireEvent.click(screen.getByRole('tab', { name: 'Tekst' }));
    await waitFor(() => expect(address()).toBe(`/assignments/${id}`));
    await waitFor(async () => expect((await getNote(partId))!.content_text).toBe('XYZ'));
    expect((await getNote(mainId))!.content_text).toBe('ABC');
  });

  it('counts own parts and linked notes in the material badge, and no badge for the text alone', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Alene' });
    openPage(`/assignments/${id}`);
    const tab = await screen.findByRole('tab', { name: 'Materiale' });
    await createNote(subjectId, null, 'sheet', 'Data', id);
    await linkNoteToAssignment(id, await createNote(subjectId, null, 'note', 'Fra timen'));
    await waitFor(() => expect(tab.textContent).toBe('Materiale2'));
  });
});

describe('the material dialog', () => {
  it('keeps a note linked while it is open, marked "Tilknyttet", and offers no note of the assignment', async () => {
    const { subjectId, id } = await withPart();
    await createNote(subjectId, null, 'note', 'Barokken');
    openPage(`/assignments/${id}?tab=material`);
    fireEvent.click(await screen.findByRole('button', { name: 'Tilknyt noter…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Tilknyt materiale' });
    await within(dialog).findByText('Barokken');
    expect(within(dialog).queryByText('Idéer')).toBeNull();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Tilknyt' }));
    await within(dialog).findByRole('button', { name: 'Tilknyttet' });
    await waitFor(async () => expect((await listAssignmentItems(id)).filter((item) => item.linked).map((item) => item.title)).toEqual(['Barokken']));
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(within(dialog).getByText('Barokken')).toBeTruthy();
  });

  it('moves a note of the subject into the assignment and shows it as the text', async () => {
    const { subjectId, id } = await withPart();
    const loose = await createNote(subjectId, null, 'note', 'Løs note');
    openPage(`/assignments/${id}`);
    fireEvent.click(await screen.findByRole('button', { name: 'Tilføj' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Flyt noget eksisterende hertil…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Flyt ind i opgaven' });
    await within(dialog).findByText('Løs note');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Flyt hertil' }));
    await within(dialog).findByRole('button', { name: 'Flyttet' });
    await waitFor(() => expect(address()).toBe(`/assignments/${id}?item=${loose}`));
    expect((await getNote(loose))!.assignment_id).toBe(id);
    await screen.findByText('Flyttet ind i opgaven');
  });
});

describe('deleting', () => {
  it.each([
    ['only its text', 0, 'din tekst og 0 ting'],
    ['its text and a part', 1, 'din tekst og 1 ting'],
  ])('with %s names the other contents alone', async (_name, parts, words) => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Synopsis' });
    for (let i = 0; i < parts; i += 1) await createNote(subjectId, null, 'sheet', `Del ${i}`, id);
    openPage(`/assignments/${id}`);
    fireEvent.click(await screen.findByRole('button', { name: 'Flere handlinger' }));
    fireEvent.click(within(await screen.findByRole('menu')).getByRole('menuitem', { name: 'Slet opgave…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Slet opgave permanent?' });
    expect(dialog.textContent).toContain(
      `“Synopsis”, ${words}, der er lavet i opgaven, slettes permanent. Tilknyttede noter fra dine fag bliver, hvor de er.`,
    );
    fireEvent.click(within(dialog).getByRole('button', { name: 'Slet permanent' }));
    await waitFor(() => expect(address()).toBe('/assignments'));
    expect(await getAssignment(id)).toBeNull();
  });
});

describe('the related notes panel', () => {
  it('proposes a note that shares the words being written, opens it and links it', async () => {
    const { subjectId, id } = await withPart();
    const note = await createNote(subjectId, null, 'note', 'Wienerklassik');
    await saveNoteContent(note, '{"type":"doc","content":[]}', 'Mozart og Haydn skrev symfonier i Wien');
    await createNote(subjectId, null, 'note', 'Fotosyntese');
    resetSearchIndexForTesting();
    openPage(`/assignments/${id}`);
    const panel = await screen.findByRole('complementary', { name: 'Relevante noter' });
    const editor = await shownEditor();
    act(() => void editor.commands.insertContent('Symfonier af Mozart'));
    const result = await within(panel).findByRole('button', { name: /Wienerklassik/ }, { timeout: 3000 });
    expect(within(panel).queryByText('Fotosyntese')).toBeNull();
    expect([...result.querySelectorAll('mark')].map((mark) => mark.textContent)).toEqual(['Mozart', 'symfonier']);
    expect(within(panel).getByText('mozart')).toBeTruthy();

    fireEvent.click(result);
    fireEvent.click(await within(panel).findByRole('button', { name: 'Tilknyt til opgaven' }));
    await screen.findByText('Tilknyttet opgaven — se fanen Materiale');
    await within(panel).findByRole('button', { name: 'Tilknyttet opgaven' });

    fireEvent.click(within(panel).getByRole('button', { name: 'Skjul panel' }));
    expect(window.localStorage.getItem('tavrun.relevantPanel')).toBe('closed');
    expect(screen.queryByRole('complementary', { name: 'Relevante noter' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Relevante noter' }));
    expect(window.localStorage.getItem('tavrun.relevantPanel')).toBe('open');
  });

  it('marks an archived note among the proposals as archived, and an active one not', async () => {
    const { subjectId, id } = await withPart();
    for (const [title, archived] of [['Wien før', true], ['Wien nu', false]] as const) {
      const note = await createNote(subjectId, null, 'note', title);
      await saveNoteContent(note, '{"type":"doc","content":[]}', 'Mozart skrev symfonier i Wien');
      if (archived) await setNoteArchived(note, true);
    }
    resetSearchIndexForTesting();
    openPage(`/assignments/${id}`);
    const panel = await screen.findByRole('complementary', { name: 'Relevante noter' });
    const editor = await shownEditor();
    act(() => void editor.commands.insertContent('Symfonier af Mozart'));
    const old = await within(panel).findByRole('button', { name: /Wien før/ }, { timeout: 3000 });
    const current = await within(panel).findByRole('button', { name: /Wien nu/ });
    expect(within(old).getByTitle('Noten er arkiveret').textContent).toBe('Arkiv');
    expect(within(current).queryByTitle('Noten er arkiveret')).toBeNull();
  });
});

describe('a failed read', () => {
  it('of the assignment shows its reason and reads it again on "Prøv igen"', async () => {
    const { id } = await withPart();
    const repair = await damageTableForTesting('assignment');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    openPage(`/assignments/${id}`);
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText('Opgaven kunne ikke indlæses')).toBeTruthy();
    expect(alert.textContent).toContain('Databasefilen er beskadiget');
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    expect(await screen.findByDisplayValue('Synopsis')).toBeTruthy();
  });

  it('of the parts shows its reason and a retry instead of an endless spinner', async () => {
    const { id } = await withPart();
    await db().execute('DROP TABLE assignment_link');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    openPage(`/assignments/${id}`);
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText('Opgavens dele kunne ikke indlæses')).toBeTruthy();
    expect(within(alert).getByRole('button', { name: 'Prøv igen' })).toBeTruthy();
    expect(screen.queryByRole('status', { name: 'Indlæser' })).toBeNull();
  });
});

describe('a missing assignment', () => {
  it('says it does not exist', async () => {
    openPage('/assignments/00000000-0000-4000-8000-000000000000');
    await screen.findByText('Opgaven findes ikke');
  });
});
