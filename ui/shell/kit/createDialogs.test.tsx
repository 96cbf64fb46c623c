// @vitest-environment jsdom
// Quick-create dialogs against a real database: a new education with a first
// year becomes the active pair; a note opened from a folder lands at the top
// level of another subject when the student picks one; the empty notes.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useEffect } from 'react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it } from 'vitest';
import { getActiveContext } from '../../data/activeContext';
import { createEducation } from '../../data/educations';
import { createFolder } from '../../data/folders';
import { getNote } from '../../data/notes';
import { createSubject } from '../../data/subjects';
import { useTestDatabase } from '../../data/testing';
import { createYear } from '../../data/years';
import { ActiveContextProvider } from '../ActiveContext';
import { CreateDialogsProvider, useCreateDialogs, type CreateDialogs } from './createDialogs';
import { ToastProvider } from './toast';

useTestDatabase();
// Reloads still running when a test ends finish on its database before it goes.
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 50));
  cleanup();
});

function Opener({ open }: { open: (dialogs: CreateDialogs) => void }) {
  const dialogs = useCreateDialogs();
  useEffect(() => {
    if (dialogs) open(dialogs);
  }, [dialogs, open]);
  return null;
}

function Address() {
  return <output aria-label="Adresse">{useLocation().pathname}</output>;
}

function renderWith(open: (dialogs: CreateDialogs) => void) {
  render(
    <MemoryRouter initialEntries={['/start']}>
      <ToastProvider>
        <ActiveContextProvider>
          <CreateDialogsProvider>
            <Opener open={open} />
            <Address />
          </CreateDialogsProvider>
        </ActiveContextProvider>
      </ToastProvider>
    </MemoryRouter>,
  );
}

const address = () => screen.getByLabelText('Adresse').textContent;

describe('new education', () => {
  it('creates the education and its first year, makes them active and goes home', async () => {
    renderWith((dialogs) => dialogs.newEducation());
    const dialog = await screen.findByRole('dialog', { name: 'Tilføj uddannelse' });
    const create = screen.getByRole('button', { name: 'Opret uddannelse' }) as HTMLButtonElement;
    expect(create.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText(/Navn på uddannelse/), { target: { value: '  Datalogi på KU ' } });
    fireEvent.change(screen.getByLabelText(/Første skoleår/), { target: { value: '1. semester' } });
    fireEvent.submit(dialog.querySelector('form')!);
    await screen.findByText('Uddannelse oprettet — du er nu i den');
    const context = await getActiveContext();
    expect(context.education?.name).toBe('Datalogi på KU');
    expect(context.year?.name).toBe('1. semester');
    expect(address()).toBe('/');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('new note', () => {
  it('puts the note at the top level of a subject picked instead of the one it was opened from', async () => {
    const year = await createYear(await createEducation('STX'), '1.G');
    const math = await createSubject(year, 'Matematik', 'sky', 'calc');
    const physics = await createSubject(year, 'Fysik', 'mint', 'atom');
    const folder = await createFolder(math, null, 'Vektorer');
    renderWith((dialogs) => dialogs.newNote(math, folder, 'sheet'));
    const dialog = await screen.findByRole('dialog', { name: 'Nyt ark' });
    const subjectSelect = await screen.findByLabelText('Fag');
    fireEvent.change(subjectSelect, { target: { value: physics } });
    fireEvent.submit(dialog.querySelector('form')!);
    await waitFor(() => expect(address()).toMatch(/^\/notes\//));
    const note = await getNote(address()!.slice('/notes/'.length));
    expect(note).toMatchObject({ subject_id: physics, folder_id: null, kind: 'sheet', title: 'Unavngivet ark' });
  });

  it('keeps the folder while the subject it was opened from stays chosen', async () => {
    const year = await createYear(await createEducation('STX'), '1.G');
    const math = await createSubject(year, 'Matematik', 'sky', 'calc');
    const folder = await createFolder(math, null, 'Vektorer');
    renderWith((dialogs) => dialogs.newNote(math, folder));
    const dialog = await screen.findByRole('dialog', { name: 'Ny note' });
    await screen.findByLabelText('Titel');
    fireEvent.change(screen.getByLabelText('Titel'), { target: { value: 'Prikprodukt' } });
    fireEvent.submit(dialog.querySelector('form')!);
    await waitFor(() => expect(address()).toMatch(/^\/notes\//));
    const note = await getNote(address()!.slice('/notes/'.length));
    expect(note).toMatchObject({ subject_id: math, folder_id: folder, kind: 'note', title: 'Prikprodukt' });
  });

  it('explains that a note needs a subject when there is none', async () => {
    renderWith((dialogs) => dialogs.newNote());
    await screen.findByText('Opret først et fag — noter bor altid i et fag, så du kan finde dem igen.');
    expect((screen.getByRole('button', { name: 'Opret og åbn' }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('new subject', () => {
  it('explains that a subject needs a school year when there is none', async () => {
    renderWith((dialogs) => dialogs.newSubject());
    await screen.findByText('Du skal først oprette en uddannelse med et skoleår, før du kan tilføje fag.');
    expect((screen.getByRole('button', { name: 'Opret fag' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('creates the subject in the chosen year and opens its workspace', async () => {
    const year = await createYear(await createEducation('STX'), '1.G');
    renderWith((dialogs) => dialogs.newSubject(year));
    const dialog = await screen.findByRole('dialog', { name: 'Nyt fag' });
    fireEvent.change(await screen.findByLabelText(/^Navn/), { target: { value: 'Musik' } });
    fireEvent.click(screen.getByRole('button', { name: 'Koral' }));
    fireEvent.submit(dialog.querySelector('form')!);
    await screen.findByText('Fag oprettet');
    expect(address()).toMatch(/^\/subjects\//);
  });
});
