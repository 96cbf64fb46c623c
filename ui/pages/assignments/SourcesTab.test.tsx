// @vitest-environment jsdom
// The sources tab on a real database: sources in reference-list order, each
// marked cited or not by the assignment's own texts (a citation saved later
// counts at once; an unreadable text cites nothing), the reference list
// copied in that order, and a source taken off the assignment.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAssignment, getAssignment } from '../../data/assignments';
import { createNote, saveNoteContent } from '../../data/notes';
import { createSource, listAssignmentSources } from '../../data/sources';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { DialogProvider } from '../../shell/kit/dialogs';
import { ToastProvider } from '../../shell/kit/toast';
import { SourcesTab } from './SourcesTab';

useTestDatabase();
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

const citing = (source: string) =>
  `{"type":"doc","content":[{"type":"paragraph","content":[{"type":"citation","attrs":{"source":"${source}","page":"","label":"x"}}]}]}`;

function cards() {
  return screen.getAllByTestId('source-card').map((card) => [
    card.querySelector('.reference-entry')!.textContent,
    within(card).queryByText('Henvist til i teksten') ? 'cited' : 'not cited',
  ]);
}

describe('the sources tab', () => {
  it('lists the sources in reference-list order, marks the cited ones, copies the list and unlinks', async () => {
    const { subjectId } = await makeTree();
    const id = await createAssignment({ subjectId, title: 'Opgave' });
    const mainId = (await getAssignment(id))!.main_note_id!;
    const zahle = await createSource({ kind: 'book', title: 'Ord', authors: 'Zahle, Ib', year: '2019' }, id);
    const aero = await createSource({ kind: 'book', title: 'Øer', authors: 'Ærø, Bo', year: '2018' }, id);
    await createSource({ kind: 'book', title: 'Grammatik', authors: 'Hansen, Jens', year: '2020' }, id);
    await saveNoteContent(mainId, citing(zahle), 'x');
    const part = await createNote(subjectId, null, 'note', 'Idé', id);
    await saveNoteContent(part, '{"type":"doc",', '');
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });

    render(
      <MemoryRouter>
        <ToastProvider>
          <DialogProvider>
            <SourcesTab assignmentId={id} />
          </DialogProvider>
        </ToastProvider>
      </MemoryRouter>,
    );
    await screen.findAllByTestId('source-card');
    expect(cards()).toEqual([
      ['Hansen, J. (2020). Grammatik.', 'not cited'],
      ['Zahle, I. (2019). Ord.', 'cited'],
      ['Ærø, B. (2018). Øer.', 'not cited'],
    ]);

    await saveNoteContent(part, citing(aero), 'x');
    await waitFor(() => expect(cards()[2]).toEqual(['Ærø, B. (2018). Øer.', 'cited']));

    fireEvent.click(screen.getByRole('button', { name: 'Kopiér litteraturliste' }));
    await screen.findByText('Litteraturlisten er kopieret');
    expect(writeText).toHaveBeenCalledWith('Hansen, J. (2020). Grammatik.\nZahle, I. (2019). Ord.\nÆrø, B. (2018). Øer.');

    fireEvent.click(screen.getAllByRole('button', { name: 'Handlinger for kilde' })[0]);
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Fjern fra opgaven' }));
    await screen.findByText('Fjernet fra opgaven — kilden er stadig i dit bibliotek');
    await waitFor(() => expect(screen.getAllByTestId('source-card')).toHaveLength(2));
    expect((await listAssignmentSources(id)).map((s) => s.id).sort()).toEqual([zahle, aero].sort());
  });
});
