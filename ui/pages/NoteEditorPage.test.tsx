// @vitest-environment jsdom
// The note page on a real database. Groups: the place (crumbs for folders,
// an assignment's main text and its other notes); what the menu offers for
// archived and assignment notes; frames by kind; the title's Enter; the
// connections, and what they say when they cannot be read; deleting and
// where the page goes; a missing note and a failed read with its reason;
// content the guard refuses, left byte for byte as it was; a sheet note saved
// and reopened.
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Route } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAssignment, getAssignment, moveNoteIntoAssignment } from '../data/assignments';
import { createFolder } from '../data/folders';
import { createNote, getNote, setNoteArchived } from '../data/notes';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import NoteEditorPage from './NoteEditorPage';
import { loadNotePlace, notePlaceCrumbs } from './notePlace';
import { address, cleanUpPagesAfterEach, renderRoutes } from './pageTesting';

const db = useTestDatabase();
cleanUpPagesAfterEach();

function openPage(noteId: string) {
  renderRoutes(<Route path="/notes/:id" element={<NoteEditorPage />} />, { entries: [`/notes/${noteId}`] });
}

async function menuLabels() {
  fireEvent.click(await screen.findByRole('button', { name: 'Flere handlinger' }));
  const labels = within(await screen.findByRole('menu')).getAllByRole('menuitem').map((item) => item.textContent);
  fireEvent.keyDown(window, { key: 'Escape' });
  return labels;
}

describe('the place of a note', () => {
  it('lists year, subject and folders for a note in a folder', async () => {
    const { subjectId, yearId } = await makeTree('Gymnasium', '1.g', 'Biologi');
    const top = await createFolder(subjectId, null, 'Celler');
    const inner = await createFolder(subjectId, top, 'Dyr');
    const noteId = await createNote(subjectId, inner, 'note', 'Kerne');
    expect(notePlaceCrumbs((await loadNotePlace(noteId))!)).toEqual([
      { label: 'Gymnasium · 1.g', to: `/subjects?year=${yearId}` },
      { label: 'Biologi', to: `/subjects/${subjectId}` },
      { label: 'Celler', to: `/subjects/${subjectId}?folder=${top}` },
      { label: 'Dyr', to: `/subjects/${subjectId}?folder=${inner}` },
    ]);
  });

  it('leads to the assignment for its main text and to its material tab for its other notes', async () => {
    const { subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Synopsis' });
    const mainId = (await getAssignment(assignmentId))!.main_note_id!;
    const otherId = await createNote(subjectId, null, 'note', 'Kilder');
    await moveNoteIntoAssignment(assignmentId, otherId);
    expect(notePlaceCrumbs((await loadNotePlace(mainId))!)).toEqual([
      { label: 'Opgaver', to: `/assignments?subject=${subjectId}` },
      { label: 'Synopsis', to: `/assignments/${assignmentId}` },
    ]);
    expect(notePlaceCrumbs((await loadNotePlace(otherId))!)[1]).toEqual({ label: 'Synopsis', to: `/assignments/${assignmentId}?tab=material` });
  });
});

describe('the page', () => {
  it('offers "Gør til opgave" for a note in use, not for an archived one, which shows the banner', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Celler');
    openPage(noteId);
    await screen.findByRole('navigation', { name: 'Placering' });
    expect(await menuLabels()).toEqual(['Download som PDF', 'Download som Word (.docx)', 'Gør til opgave', 'Flyt til mappe…', 'Arkivér', 'Slet note']);
    expect(screen.queryByText(/Denne note er arkiveret/)).toBeNull();

    await act(() => setNoteArchived(noteId, true));
    await screen.findByText('Denne note er arkiveret. Den kan stadig læses, redigeres og findes via søgning.');
    expect(await menuLabels()).toEqual(['Download som PDF', 'Download som Word (.docx)', 'Flyt til mappe…', 'Gendan fra arkiv', 'Slet note']);
  });

  it('offers a move out into a subject, and no assignment, for a note inside an assignment', async () => {
    const { subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Rapport' });
    openPage((await getAssignment(assignmentId))!.main_note_id!);
    await screen.findByRole('link', { name: 'Opgaver' });
    expect(await menuLabels()).toEqual(['Download som PDF', 'Download som Word (.docx)', 'Flyt ud i et fag…', 'Arkivér', 'Slet note']);
  });

  it.each([
    ['note', 'note-frame-plain'],
    ['document', 'note-frame-paper'],
    ['sheet', 'note-frame-full'],
    ['fancy', 'note-frame-plain'],
  ])('frames a %s with %s', async (kind, frame) => {
    const { subjectId } = await makeTree();
    openPage(await createNote(subjectId, null, kind, 'X'));
    const title = await screen.findByLabelText('Titel');
    expect(title.closest('.note-column')!.classList.contains(frame)).toBe(true);
  });

  it('keeps an archived note archived and says why its place is missing when the place cannot be read', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Celler');
    await setNoteArchived(noteId, true);
    const repair = await damageTableForTesting('subject');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    openPage(noteId);
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText('Notens placering kunne ikke indlæses')).toBeTruthy();
    screen.getByText('Denne note er arkiveret. Den kan stadig læses, redigeres og findes via søgning.');
    expect(await menuLabels()).toContain('Gendan fra arkiv');
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    expect(await screen.findByRole('navigation', { name: 'Placering' })).toBeTruthy();
  });

  it('puts the title, the tags and the attached files above the text, and the connections below it', async () => {
    const { subjectId } = await makeTree();
    openPage(await createNote(subjectId, null, 'note', 'Celler'));
    const text = await screen.findByRole('textbox', { name: 'Tekst' });
    const connections = await screen.findByRole('region', { name: 'Forbindelser' });
    const files = screen.getByRole('region', { name: 'Vedhæftede filer' });
    const before = (a: Element, b: Element) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
    expect(before(screen.getByLabelText('Titel'), files)).toBe(true);
    expect(before(files, text)).toBe(true);
    expect(before(text, connections)).toBe(true);
  });

  it('moves into the text on Enter in the title without adding anything', async () => {
    const { subjectId } = await makeTree();
    openPage(await createNote(subjectId, null, 'note', 'Celler'));
    const title = (await screen.findByLabelText('Titel')) as HTMLInputElement;
    await waitFor(() => expect(document.querySelector('.ProseMirror')).not.toBeNull());
    title.focus();
    fireEvent.keyDown(title, { key: 'Enter' });
    expect(document.activeElement).toBe(document.querySelector('.ProseMirror'));
    expect(title.value).toBe('Celler');
  });

  it('cuts a long title at 140 units without splitting a character of two', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Kort');
    openPage(noteId);
    const title = (await screen.findByLabelText('Titel')) as HTMLInputElement;
    fireEvent.change(title, { target: { value: `${'a'.repeat(139)}😀 mere` } });
    expect(title.value).toBe('a'.repeat(139));
    await waitFor(async () => expect((await getNote(noteId))!.title).toBe('a'.repeat(139)));
  });

  it('shows the back-link hint and no assignment group for an unconnected note', async () => {
    const { subjectId } = await makeTree();
    openPage(await createNote(subjectId, null, 'note', 'Alene'));
    const section = await screen.findByRole('region', { name: 'Forbindelser' });
    await within(section).findByText('Ingen andre noter linker hertil. Skriv [[ i en anden note for at linke.');
    expect(within(section).queryByText('Bruges i opgaver')).toBeNull();
  });

  it('deletes after the confirmation and goes to the subject', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Væk');
    openPage(noteId);
    fireEvent.click(await screen.findByRole('button', { name: 'Flere handlinger' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Slet note' }));
    const dialog = await screen.findByRole('dialog', { name: 'Slet note permanent?' });
    expect(dialog.textContent).toContain('“Væk” og dens vedhæftede filer slettes permanent. Vil du hellere gemme den væk, så brug Arkivér.');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Slet permanent' }));
    await waitFor(() => expect(address()).toBe(`/subjects/${subjectId}`));
    expect(await getNote(noteId)).toBeNull();
  });

  it('moves the note into a folder of another subject through the move dialog', async () => {
    const { subjectId } = await makeTree('Gymnasium', '1.g', 'Biologi');
    const { subjectId: otherSubject } = await makeTree('Gymnasium', '2.g', 'Kemi');
    const folder = await createFolder(otherSubject, null, 'Syrer');
    const noteId = await createNote(subjectId, null, 'note', 'pH');
    openPage(noteId);
    fireEvent.click(await screen.findByRole('button', { name: 'Flere handlinger' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Flyt til mappe…' }));
    const dialog = await screen.findByRole('dialog', { name: 'Flyt note' });
    const select = within(dialog).getByLabelText('Fag') as HTMLSelectElement;
    await waitFor(() => expect(select.options.length).toBe(2));
    fireEvent.change(select, { target: { value: otherSubject } });
    fireEvent.click(await within(dialog).findByRole('option', { name: 'Syrer' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Flyt hertil' }));
    await screen.findByText('Note flyttet');
    expect(await getNote(noteId)).toMatchObject({ subject_id: otherSubject, folder_id: folder });
    await screen.findByRole('link', { name: 'Syrer' });
  });

  it('makes an assignment of the note and goes to it', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Projekt');
    openPage(noteId);
    await screen.findByRole('navigation', { name: 'Placering' });
    fireEvent.click(await screen.findByRole('button', { name: 'Flere handlinger' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Gør til opgave' }));
    await screen.findByText('Nu er det en opgave');
    const assignmentId = (await getNote(noteId))!.assignment_id;
    expect(assignmentId).not.toBeNull();
    expect(address()).toBe(`/assignments/${assignmentId}`);
  });

  it('says so when the note does not exist', async () => {
    openPage('findes-ikke');
    await screen.findByText('Noten findes ikke');
    screen.getByText('Den kan være slettet.');
  });

  it('shows why the note could not be read, and reads it again on "Prøv igen"', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Differentialregning');
    const repair = await damageTableForTesting('note');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    openPage(noteId);
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText('Noten kunne ikke indlæses')).toBeTruthy();
    expect(alert.textContent).toContain('Databasefilen er beskadiget');
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    expect(await screen.findByDisplayValue('Differentialregning')).toBeTruthy();
  });

  it('keeps content of a newer version out of the editor and leaves it as it was', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Ny version');
    const stored = '{"type":"doc","content":[{"type":"fancyWidget","attrs":{"a":1}}] }';
    await db().execute('UPDATE note SET content_json = ? WHERE id = ?', [stored, noteId]);
    openPage(noteId);
    const notice = await screen.findByRole('alert');
    expect(notice.textContent).toContain('(Unknown node type: fancyWidget)');
    expect(document.querySelector('.ProseMirror')).toBeNull();
    fireEvent.change(screen.getByLabelText('Titel'), { target: { value: 'Omdøbt' } });
    await waitFor(async () => expect((await getNote(noteId))!.title).toBe('Omdøbt'));
    expect((await getNote(noteId))!.content_json).toBe(stored);
  });
});

describe.each([
  {
    damaged: 'idx_assignment_link_note',
    title: 'Notens forbindelser kunne ikke indlæses',
    whole: () => screen.findByText('Ingen andre noter linker hertil. Skriv [[ i en anden note for at linke.'),
  },
  { damaged: 'term', title: 'Begreberne kunne ikke indlæses', whole: () => screen.findByRole('button', { name: 'Begreb' }) },
])('the connections with a damaged $damaged', ({ damaged, title, whole }) => {
  it('say why, and read again on "Prøv igen"', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Alene');
    const repair = await damageTableForTesting(damaged);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    openPage(noteId);
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText(title)).toBeTruthy();
    expect(alert.textContent).toContain('Databasefilen er beskadiget');
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    expect(await whole()).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('a sheet note', () => {
  it('stores a typed formula with its shown value as text, and shows it again when reopened', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'sheet', 'Budget');
    openPage(noteId);
    const grid = await screen.findByRole('textbox', { name: 'Regneark' });
    fireEvent.keyDown(grid, { key: '=' });
    const editor = document.querySelector('.sheet-cell-editor')!;
    fireEvent.change(editor, { target: { value: '=2,5*4' } });
    fireEvent.keyDown(editor, { key: 'Enter' });
    expect(document.querySelector('[data-cell="A1"]')!.textContent).toBe('10');
    await waitFor(async () => expect((await getNote(noteId))!.content_text).toBe('10'));
    expect(JSON.parse((await getNote(noteId))!.content_json).rows).toEqual([['=2,5*4']]);
    cleanup();
    openPage(noteId);
    await screen.findByRole('textbox', { name: 'Regneark' });
    expect(document.querySelector('[data-cell="A1"]')!.textContent).toBe('10');
    expect(await menuLabels()).toContain('Download som CSV (kun tal og tekst)');
  });

  it('keeps rows it cannot read out of the editor and leaves them as they were', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'sheet', 'Ny version');
    const stored = '{"rows":[[{"formula":"=A2","style":3}]]}';
    await db().execute('UPDATE note SET content_json = ? WHERE id = ?', [stored, noteId]);
    openPage(noteId);
    expect((await screen.findByRole('alert')).textContent).toContain('Regnearket har et ukendt format.');
    expect(screen.queryByRole('textbox', { name: 'Regneark' })).toBeNull();
    fireEvent.change(screen.getByLabelText('Titel'), { target: { value: 'Omdøbt' } });
    await waitFor(async () => expect((await getNote(noteId))!.title).toBe('Omdøbt'));
    expect((await getNote(noteId))!.content_json).toBe(stored);
  });
});

describe('a download that fails', () => {
  // The host's save dialog refuses as the case says.
  function refuseSaves(failure: unknown) {
    window.__TAVRUN_IPC__ = {
      invoke: async () => {
        throw failure;
      },
      listen: () => 0,
      unlisten: () => {},
      channel: () => 0,
    };
  }
  afterEach(() => {
    delete window.__TAVRUN_IPC__;
  });

  it.each([
    ['a failure with no words of its own', 'Kunne ikke eksportere', new Error('dialog crashed')],
    ['a full disk', 'Der er ikke plads nok på disken. Frigør plads, og prøv igen.', { code: 'disk-full', detail: 'ENOSPC' }],
  ])('%s shows "%s" as an error toast', async (_case, expected, failure) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'sheet', 'Budget');
    openPage(noteId);
    await screen.findByRole('textbox', { name: 'Regneark' });
    refuseSaves(failure);
    fireEvent.click(screen.getByRole('button', { name: 'Flere handlinger' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Download som CSV (kun tal og tekst)' }));
    const toast = (await screen.findByText(expected)).closest('.toast');
    expect(toast?.classList.contains('toast-error')).toBe(true);
  });
});
