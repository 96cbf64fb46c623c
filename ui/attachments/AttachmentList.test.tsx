// @vitest-environment jsdom
// An attachment list on a real database, taking what another program dropped
// on it through the host: the files by their host paths; a folder is refused
// with its name, and the files beside it still come in.

import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { listAttachments } from '../data/attachments';
import { previewAttachmentStore, setAttachmentStoreForTesting } from '../data/attachmentStore';
import { useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { deliverHostDrop } from '../shell/hostFileDrops';
import { DialogProvider } from '../shell/kit/dialogs';
import { ToastProvider } from '../shell/kit/toast';
import { AttachmentList } from './AttachmentList';

useTestDatabase();
let copied: string[] = [];
beforeEach(() => {
  copied = [];
  setAttachmentStoreForTesting({
    ...previewAttachmentStore,
    copyChosen: async (path) => {
      copied.push(path);
      return { size: 3, mime: 'application/pdf' };
    },
  });
});
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
  setAttachmentStoreForTesting(null);
});

const toasts = () => [...document.querySelectorAll('.toast')].map((toast) => toast.textContent);

describe('a host drop on an attachment list', () => {
  it.each([
    [
      'files by their host paths',
      ['/home/elev/Noter om æbler.pdf', '/home/elev/Opgave.pdf'],
      [],
      ['Noter om æbler.pdf', 'Opgave.pdf'],
      ['Fil vedhæftet'],
    ],
    [
      'a folder refused by its name, the file beside it stored',
      ['/home/elev/Opgave.pdf'],
      ['/home/elev/Skole'],
      ['Opgave.pdf'],
      ['Mappen “Skole” kan ikke vedhæftes: vedhæft filerne i den.', 'Fil vedhæftet'],
    ],
    ['two folders', [], ['/home/elev/Skole', '/home/elev/Fritid'], [], ['Mapperne “Skole”, “Fritid” kan ikke vedhæftes: vedhæft filerne i dem.']],
  ])('%s', async (_what, files, folders, stored, said) => {
    const { subjectId } = await makeTree();
    render(
      <ToastProvider>
        <DialogProvider>
          <AttachmentList ownerType="subject" ownerId={subjectId} hint="Træk filer hertil" />
        </DialogProvider>
      </ToastProvider>,
    );
    const list = await screen.findByRole('region', { name: 'Vedhæftede filer' });
    document.elementFromPoint = () => list;
    const drop = { files: files.map((path) => ({ path, name: path.slice(path.lastIndexOf('/') + 1) })), folders, x: 5, y: 5 };
    expect(deliverHostDrop(drop)).toBe(true);
    await waitFor(() => expect(toasts()).toEqual(said));
    expect(copied).toEqual(files);
    expect((await listAttachments('subject', subjectId)).map((row) => row.file_name).sort()).toEqual(stored);
  });
});
