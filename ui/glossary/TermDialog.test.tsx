// @vitest-environment jsdom
// The term dialog on a real database. Groups: saving (a duplicate name, a
// suggestion linked to its notes, an archived subject kept); switching to a
// related term with unsaved typing; choices and notes that could not be read.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNote } from '../data/notes';
import { createSubject, setSubjectArchived } from '../data/subjects';
import { createTerm, getTerm, listTermNotes, listTerms, type TermListRow } from '../data/terms';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { DialogProvider } from '../shell/kit/dialogs';
import { ToastProvider } from '../shell/kit/toast';
import { TermDialog, type TermDialogProps } from './TermDialog';

useTestDatabase();
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

function show(props: Omit<TermDialogProps, 'onClose'>) {
  let closed = false;
  render(
    <ToastProvider>
      <DialogProvider>
        <MemoryRouter>
          <TermDialog {...props} onClose={() => (closed = true)} />
        </MemoryRouter>
      </DialogProvider>
    </ToastProvider>,
  );
  return { closed: () => closed };
}

/** The dialog as the glossary page holds it: switching shows the other term. */
function Switching({ first, saved }: { first: TermListRow; saved: TermListRow[] }) {
  const [current, setCurrent] = useState(first);
  return (
    <ToastProvider>
      <DialogProvider>
        <MemoryRouter>
          <TermDialog key={current.id} term={current} savedTerms={saved} onOpenTerm={setCurrent} onClose={() => undefined} />
        </MemoryRouter>
      </DialogProvider>
    </ToastProvider>
  );
}

const nameField = () => screen.getByRole('textbox', { name: /^Begreb/ }) as HTMLInputElement;

describe('saving', () => {
  it('refuses a name another term has in any case, and saves nothing', async () => {
    await createTerm({ name: 'Metafor' });
    const dialog = show({});
    fireEvent.change(nameField(), { target: { value: 'metafor' } });
    fireEvent.click(screen.getByRole('button', { name: 'Gem' }));
    await screen.findByText('“Metafor” findes allerede i fagordbogen');
    expect(dialog.closed()).toBe(false);
    expect((await listTerms()).map((term) => term.name)).toEqual(['Metafor']);
  });

  it('saves a suggestion linked to every note it was found in', async () => {
    const { subjectId } = await makeTree();
    const one = await createNote(subjectId, null, 'note', 'Lyrik');
    const two = await createNote(subjectId, null, 'note', 'Prosa');
    const dialog = show({
      start: { name: 'Metafor', subject_id: subjectId, definition: 'Metafor: et billedligt udtryk' },
      foundIn: [{ id: one, title: 'Lyrik' }, { id: two, title: 'Prosa' }],
      onDismiss: () => undefined,
    });
    screen.getByRole('heading', { name: 'Fundet i dine noter' });
    await waitFor(() => expect(screen.getByRole('option', { name: 'Dansk · 1.g' })).toBeTruthy());
    fireEvent.click(screen.getByRole('button', { name: 'Gem' }));
    await screen.findByText('Begrebet er gemt i fagordbogen');
    expect(dialog.closed()).toBe(true);
    const [term] = await listTerms();
    expect(term).toMatchObject({ name: 'Metafor', subject_id: subjectId, definition: 'Metafor: et billedligt udtryk' });
    expect((await listTermNotes(term.id)).map((note) => note.title)).toEqual(['Lyrik', 'Prosa']);
  });

  it('keeps a term’s archived subject when another field is edited', async () => {
    const { yearId } = await makeTree();
    const old = await createSubject(yearId, 'Latin', 'butter', 'book');
    const id = await createTerm({ name: 'Kasus', subject_id: old });
    await setSubjectArchived(old, true);
    show({ term: (await getTerm(id))! });
    await screen.findByRole('option', { name: 'Latin · 1.g' });
    fireEvent.change(screen.getByLabelText('Forklaret enkelt'), { target: { value: 'Ordets form i sætningen' } });
    fireEvent.click(screen.getByRole('button', { name: 'Gem' }));
    await screen.findByText('Gemt');
    expect(await getTerm(id)).toMatchObject({ subject_id: old, explanation: 'Ordets form i sætningen' });
  });
});

describe('a related term', () => {
  async function twoTerms() {
    await createTerm({ name: 'Udbud', related: 'Efterspørgsel, Marked' });
    await createTerm({ name: 'Efterspørgsel' });
    const saved = await listTerms();
    return { saved, first: saved.find((term) => term.name === 'Udbud')! };
  }

  it('switches at once when nothing is typed; a name not saved is no chip to click', async () => {
    const { saved, first } = await twoTerms();
    render(<Switching first={first} saved={saved} />);
    expect(screen.getByText('Marked').getAttribute('title')).toBe('Ikke oprettet endnu');
    fireEvent.click(screen.getByRole('button', { name: 'Efterspørgsel' }));
    await waitFor(() => expect(nameField().value).toBe('Efterspørgsel'));
  });

  it('asks before unsaved typing is dropped, and stays when the student says no', async () => {
    const { saved, first } = await twoTerms();
    render(<Switching first={first} saved={saved} />);
    fireEvent.change(screen.getByLabelText('Faglig definition'), { target: { value: 'Den mængde, der sælges' } });
    fireEvent.click(screen.getByRole('button', { name: 'Efterspørgsel' }));
    const question = await screen.findByRole('dialog', { name: 'Kassér ændringerne?' });
    fireEvent.click(within(question).getByRole('button', { name: 'Annullér' }));
    await waitFor(() => expect(screen.queryByText('Kassér ændringerne?')).toBeNull());
    expect(nameField().value).toBe('Udbud');
    expect((screen.getByLabelText('Faglig definition') as HTMLTextAreaElement).value).toBe('Den mængde, der sælges');

    fireEvent.click(screen.getByRole('button', { name: 'Efterspørgsel' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Kassér' }));
    await waitFor(() => expect(nameField().value).toBe('Efterspørgsel'));
  });
});

describe.each([
  { damaged: 'subject', title: 'Fagene kunne ikke indlæses', whole: () => screen.findByRole('option', { name: 'Dansk · 1.g' }) },
  { damaged: 'sqlite_autoindex_term_note_1', title: 'Noterne om begrebet kunne ikke indlæses', whole: () => screen.findByText('Ingen noter knyttet endnu.') },
])('with a damaged $damaged', ({ damaged, title, whole }) => {
  it('says why, and reads again on "Prøv igen"', async () => {
    const { subjectId } = await makeTree();
    const term = (await getTerm(await createTerm({ name: 'Metafor', subject_id: subjectId })))!;
    const repair = await damageTableForTesting(damaged);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    show({ term });
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText(title)).toBeTruthy();
    expect(alert.textContent).toContain('Databasefilen er beskadiget');
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    expect(await whole()).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
