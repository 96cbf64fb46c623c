// @vitest-environment jsdom
// The import dialog in the page, over the real database. Groups: without a
// school year; a folder chosen, previewed and imported once however often
// the button is pressed, then its result; a folder dropped on a subject.

import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { File as NodeFile } from 'node:buffer';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { listFolders } from '../data/folders';
import { listNotes } from '../data/notes';
import { listSubjectsForYear } from '../data/subjects';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { createEducation } from '../data/educations';
import { CodedFailure } from '../data/failures';
import { ActiveContextProvider } from '../shell/ActiveContext';
import { ToastProvider } from '../shell/kit/toast';
import { ImportDialog, type ImportDialogProps } from './ImportDialog';
import { pickedSources } from './importSources';

// A subject create that can be made to fail, for a run that stops.
const subjectCreate = vi.hoisted(() => ({ failWith: null as unknown }));
vi.mock('../data/subjects', async (importOriginal) => {
  const real = await importOriginal<typeof import('../data/subjects')>();
  return {
    ...real,
    createSubject: (...args: Parameters<typeof real.createSubject>) =>
      subjectCreate.failWith ? Promise.reject(subjectCreate.failWith) : real.createSubject(...args),
  };
});

useTestDatabase();
useMemoryAttachmentStore();

beforeEach(() => {
  vi.stubGlobal('File', NodeFile);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  return () => vi.unstubAllGlobals();
});
afterEach(async () => {
  subjectCreate.failWith = null;
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

function Address() {
  return <output aria-label="Adresse">{useLocation().pathname}</output>;
}

function open(props: Partial<ImportDialogProps> = {}) {
  const onClose = vi.fn();
  render(
    <ToastProvider>
      <ActiveContextProvider>
        <MemoryRouter>
          <Routes>
            <Route path="*" element={<ImportDialog onClose={onClose} {...props} />} />
          </Routes>
          <Address />
        </MemoryRouter>
      </ActiveContextProvider>
    </ToastProvider>,
  );
  return onClose;
}

const picked = (path: string, content = path) => {
  const file = new NodeFile([content], path.split('/').pop()!) as unknown as File;
  Object.defineProperty(file, 'webkitRelativePath', { value: path });
  return file;
};

describe('without a school year', () => {
  it('says to make one first and offers no choice', async () => {
    await createEducation('Gymnasium');
    open();
    expect(await screen.findByText('Opret først en uddannelse og et skoleår – så har dine noter et sted at være.')).toBeTruthy();
    expect(screen.queryByText('Vælg mappe')).toBeNull();
  });
});

describe('a chosen folder', () => {
  it('previews the plan, imports once on a double press and opens the one subject', async () => {
    const { yearId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    const onClose = open();
    expect(await screen.findByText('Fra OneDrive, Google Drev eller din computer til Gymnasium · 1.g.')).toBeTruthy();
    fireEvent.change(screen.getByTestId('import-folder-input'), {
      target: { files: [picked('Biologi C/Celler/noter.txt', 'Cellen'), picked('Biologi C/skema.pdf'), picked('Biologi C/.DS_Store')] },
    });
    expect(await screen.findByText('Mappen er ét fag (fx “Dansk”)')).toBeTruthy();
    expect((screen.getByLabelText('Navn på det nye fag') as HTMLInputElement).value).toBe('Biologi C');
    expect(screen.getByText('Celler')).toBeTruthy();
    const button = screen.getByRole('button', { name: 'Importér 2 filer' });
    fireEvent.click(button);
    // Running: nothing may be pressed, and the dialog stays open.
    expect(screen.getAllByRole('button').every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.click(button);
    expect(await screen.findByText('Færdig: 1 dokument og 1 fil er lagt ind.')).toBeTruthy();
    const subjects = await listSubjectsForYear(yearId);
    expect(subjects.map((s) => [s.name, s.icon])).toEqual([['Biologi C', 'bio'], ['Dansk', 'book']]);
    expect(await listNotes({ subjectId: subjects[0].id })).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: 'Se mine noter' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.getByLabelText('Adresse').textContent).toBe(`/subjects/${subjects[0].id}`);
  });

  it('tells why a run stopped and goes back to the preview', async () => {
    await makeTree('Gymnasium', '1.g', 'Dansk');
    subjectCreate.failWith = new CodedFailure({ code: 'disk-full', detail: 'ENOSPC' });
    open();
    fireEvent.change(await screen.findByTestId('import-folder-input'), { target: { files: [picked('Fysik/noter.txt', 'Kraft')] } });
    fireEvent.click(await screen.findByRole('button', { name: 'Importér 1 fil' }));
    expect(await screen.findByText('Importen stoppede. Det, der nåede med, ligger i dine fag. Der er ikke plads nok på disken. Frigør plads, og prøv igen.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Importér 1 fil' })).toBeTruthy();
  });

  it('says so when the folder holds only hidden files', async () => {
    await makeTree();
    open();
    fireEvent.change(await screen.findByTestId('import-folder-input'), { target: { files: [picked('Tom/.DS_Store')] } });
    expect(await screen.findByText('Der er ingen filer i den mappe')).toBeTruthy();
    expect(screen.getByText('Vælg mappe')).toBeTruthy();
  });
});

describe('a folder dropped on a subject', () => {
  it('lands as a folder inside that subject, with the subject field', async () => {
    const { yearId, subjectId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    open({ initial: pickedSources([{ file: picked('Uge 3/digt.pdf'), path: 'Uge 3/digt.pdf' }]), into: 'Dansk' });
    expect(((await screen.findByLabelText('Fag')) as HTMLInputElement).value).toBe('Dansk');
    expect(screen.queryByText('Mappen er ét fag (fx “Dansk”)')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Importér 1 fil' }));
    expect(await screen.findByText('Færdig: 1 fil er lagt ind.')).toBeTruthy();
    expect((await listSubjectsForYear(yearId)).map((s) => s.id)).toEqual([subjectId]);
    expect((await listFolders(subjectId)).map((folder) => folder.name)).toEqual(['Uge 3']);
  });
});
