// @vitest-environment jsdom
// The workspace's drops on a real database. Groups: a folder dropped on its
// own tile or into its own subtree; files from the system dropped on a tile
// go to the viewed place; files and folders from another program through the
// host; a not-found subject; the assignments only at the top.

import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { File as NodeFile } from 'node:buffer';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installTestBridge, removeTestBridge } from '../shell/ipc/testBridge';
import { deliverHostDrop } from '../shell/hostFileDrops';
import { createAssignment } from '../data/assignments';
import { listAttachments } from '../data/attachments';
import { previewAttachmentStore, setAttachmentStoreForTesting } from '../data/attachmentStore';
import { createFolder, getFolder, listFolders } from '../data/folders';
import { closePreviewStoreForTesting } from '../data/previewStore';
import { useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { ActiveContextProvider } from '../shell/ActiveContext';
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
      <ActiveContextProvider>
        <DialogProvider>
          <MemoryRouter initialEntries={[path]}>
            <CreateDialogsProvider>
              <Routes>
                <Route path="/subjects/:id" element={<SubjectWorkspacePage />} />
              </Routes>
            </CreateDialogsProvider>
          </MemoryRouter>
        </DialogProvider>
      </ActiveContextProvider>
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

describe('drops from another program, handed over by the host', () => {
  let copied: string[] = [];
  beforeEach(() => {
    copied = [];
    // The host copies a chosen file into the store; here the preview's store keeps three bytes for it.
    setAttachmentStoreForTesting({
      ...previewAttachmentStore,
      copyChosen: async (path, storagePath) => {
        copied.push(path);
        await previewAttachmentStore.write(storagePath, new Uint8Array([1, 2, 3]));
        return { size: 3, mime: 'application/pdf' };
      },
    });
  });
  afterEach(removeTestBridge);

  const dropOnCard = async (drop: { files?: string[]; folders?: string[] }) => {
    const card = await screen.findByTestId('workspace-card');
    document.elementFromPoint = () => card;
    const files = (drop.files ?? []).map((path) => ({ path, name: path.slice(path.lastIndexOf('/') + 1) }));
    return deliverHostDrop({ files, folders: drop.folders ?? [], x: 10, y: 10 });
  };

  it('stores dropped files in the viewed place by their host paths', async () => {
    const { subjectId } = await makeTree();
    openAt(`/subjects/${subjectId}`);
    expect(await dropOnCard({ files: ['/home/elev/Noter om æbler.pdf'] })).toBe(true);
    await waitFor(() => expect(toasts()).toEqual(['Fil gemt lokalt']));
    expect(copied).toEqual(['/home/elev/Noter om æbler.pdf']);
    expect((await listAttachments('subject', subjectId)).map((row) => row.file_name)).toEqual(['Noter om æbler.pdf']);
  });

  it('imports a dropped folder into the subject through the host listing of it', async () => {
    const { subjectId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    const invoke = installTestBridge({ import_folder_list: { files: [{ path: 'Uge 3/digt.pdf', size: 3 }], links: [] } });
    openAt(`/subjects/${subjectId}`);
    await dropOnCard({ folders: ['/home/elev/Skole'] });
    fireEvent.click(await screen.findByRole('button', { name: 'Importér 1 fil' }));
    expect(await screen.findByText('Færdig: 1 fil er lagt ind.')).toBeTruthy();
    expect(invoke).toHaveBeenCalledWith('import_folder_list', { folder: '/home/elev/Skole' });
    expect(copied).toEqual(['/home/elev/Skole/Uge 3/digt.pdf']);
    expect((await listFolders(subjectId)).map((folder) => folder.name).sort()).toEqual(['Skole', 'Uge 3']);
  });

  it('says so when the host cannot list a dropped folder', async () => {
    const { subjectId } = await makeTree();
    installTestBridge({
      import_folder_list: () => {
        throw new Error('not a chosen folder');
      },
    });
    openAt(`/subjects/${subjectId}`);
    await dropOnCard({ folders: ['/home/elev/Skole'] });
    await waitFor(() => expect(toasts()).toEqual(['Mappen kunne ikke læses']));
    expect(screen.queryByRole('dialog')).toBeNull();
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
