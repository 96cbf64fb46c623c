// @vitest-environment jsdom
// The workspace's drops on a real database. Groups: a folder dropped on its
// own tile or into its own subtree; files from the system dropped on a tile
// go to the viewed place; a not-found subject; the assignments only at the top.

import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { File as NodeFile } from 'node:buffer';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createAssignment } from '../data/assignments';
import { listAttachments } from '../data/attachments';
import { previewAttachmentStore, setAttachmentStoreForTesting } from '../data/attachmentStore';
import { createFolder, getFolder } from '../data/folders';
import { closePreviewStoreForTesting } from '../data/previewStore';
import { useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { CreateDialogsProvider } from '../shell/kit/createDialogs';
import { DialogProvider } from '../shell/kit/dialogs';
import { ToastProvider } from '../shell/kit/toast';
import SubjectWorkspacePage from './SubjectWorkspacePage';

useTestDatabase();
beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  setAttachmentStoreForTesting(previewAttachmentStore);
});
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
  setAttachmentStoreForTesting(null);
  await closePreviewStoreForTesting();
});

function openAt(path: string) {
  render(
    <ToastProvider>
      <DialogProvider>
        <MemoryRouter initialEntries={[path]}>
          <CreateDialogsProvider>
            <Routes>
              <Route path="/subjects/:id" element={<SubjectWorkspacePage />} />
            </Routes>
          </CreateDialogsProvider>
        </MemoryRouter>
      </DialogProvider>
    </ToastProvider>,
  );
}

/** A drop with the given drag data on the element, as the browser sends it. */
function dropOn(element: Element, data: Record<string, string>, files: File[] = []) {
  const dataTransfer = {
    types: [...Object.keys(data), ...(files.length ? ['Files'] : [])],
    getData: (type: string) => data[type] ?? '',
    files,
    items: files.map(() => ({ webkitGetAsEntry: () => ({ isDirectory: false }) })),
  };
  fireEvent.dragOver(element, { dataTransfer });
  fireEvent.drop(element, { dataTransfer });
}

const tile = async (name: string) =>
  (await screen.findByRole('button', { name })).closest('[data-testid="folder-tile"]')!;
const toasts = () => [...document.querySelectorAll('.toast')].map((toast) => toast.textContent);

describe('drops in the workspace', () => {
  it('leaves a folder dropped on its own tile alone, and refuses one dropped into its own subfolder', async () => {
    const { subjectId } = await makeTree();
    const top = await createFolder(subjectId, null, 'Kapitel 4');
    const below = await createFolder(subjectId, top, 'Afsnit');

    openAt(`/subjects/${subjectId}`);
    dropOn(await tile('Kapitel 4'), { 'tavrun/folder': top });
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(toasts()).toEqual([]);

    cleanup();
    openAt(`/subjects/${subjectId}?folder=${top}`);
    dropOn(await tile('Afsnit'), { 'tavrun/folder': top });
    await waitFor(() => expect(toasts()).toEqual(['En mappe kan ikke flyttes ind i sig selv.']));
    expect((await getFolder(top))?.parent_id).toBeNull();
    expect((await getFolder(below))?.parent_id).toBe(top);
  });

  it('adds files from the system dropped on a tile to the viewed place, not to that folder', async () => {
    const { subjectId } = await makeTree();
    const folder = await createFolder(subjectId, null, 'Kapitel 4');
    openAt(`/subjects/${subjectId}`);
    const file = new NodeFile(['hej'], 'Tavle.txt', { type: 'text/plain' }) as unknown as File;
    dropOn(await tile('Kapitel 4'), {}, [file]);
    await waitFor(() => expect(toasts()).toEqual(['Fil gemt lokalt']));
    expect((await listAttachments('subject', subjectId)).map((row) => row.file_name)).toEqual(['Tavle.txt']);
    expect(await listAttachments('folder', folder)).toEqual([]);
  });
});

describe('the page', () => {
  it('shows the assignments at the top level only', async () => {
    const { subjectId } = await makeTree('Gymnasium', '1.g', 'Historie');
    const folder = await createFolder(subjectId, null, 'Kapitel 4');
    await createAssignment({ subjectId, title: 'Synopsis' });
    openAt(`/subjects/${subjectId}`);
    const section = (await screen.findByText('Opgaver i Historie')).closest('section')!;
    await within(section as HTMLElement).findByText('Synopsis');
    cleanup();
    openAt(`/subjects/${subjectId}?folder=${folder}`);
    await screen.findByText('Op til Alle filer', { exact: false });
    expect(screen.queryByText('Opgaver i Historie')).toBeNull();
  });

  it('says so when the subject does not exist', async () => {
    openAt('/subjects/no-such-subject');
    await screen.findByText('Faget findes ikke');
    expect(screen.getByRole('button', { name: 'Til fag' })).toBeTruthy();
  });
});
