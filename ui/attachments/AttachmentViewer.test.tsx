// @vitest-environment jsdom
// The viewer on a real database and the preview store. Groups: what takes
// the file's place (a picture, a missing file, a kind that cannot be shown);
// the text of other files, from "being read" to the text once the indexer
// saves it, a failed read of the file and a failed read of its stored text;
// opening outside, and what a failure to open says.

import 'fake-indexeddb/auto';
import { File as NodeFile } from 'node:buffer';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveAttachmentText } from '../data/attachmentText';
import { addAttachment } from '../data/attachments';
import { attachmentStore, previewAttachmentStore } from '../data/attachmentStore';
import type { AttachmentRow } from '../data/orphanAttachments';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { usePreviewAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { ToastProvider } from '../shell/kit/toast';
import { AttachmentViewer } from './AttachmentViewer';

useTestDatabase();
let made = 0;
usePreviewAttachmentStore();
beforeEach(() => {
  // jsdom makes no object URLs.
  URL.createObjectURL = vi.fn(() => `blob:test/${++made}`);
  URL.revokeObjectURL = vi.fn();
});
afterEach(cleanup);

async function stored(name: string, type: string): Promise<AttachmentRow> {
  const { subjectId } = await makeTree();
  // jsdom's File cannot hand out its bytes; Node's can.
  return addAttachment('subject', subjectId, new NodeFile([new Uint8Array([1, 2, 3])], name, { type }) as unknown as File);
}

const show = (row: AttachmentRow) =>
  render(
    <ToastProvider>
      <AttachmentViewer attachment={row} onClose={() => {}} />
    </ToastProvider>,
  );

describe('AttachmentViewer', () => {
  it('shows a picture from its object URL under its name and size', async () => {
    const row = await stored('Kort.png', 'image/png');
    show(row);
    const image = await screen.findByRole('img', { name: 'Kort.png' });
    expect(image.getAttribute('src')).toMatch(/^blob:test\//);
    expect(screen.getByRole('dialog', { name: 'Kort.png' }).textContent).toContain('3 B');
  });

  it('says the file was not found when its bytes are gone', async () => {
    const row = await stored('Kort.png', 'image/png');
    await previewAttachmentStore.remove(row.storage_path);
    show(row);
    await screen.findByText('Filen blev ikke fundet i den lokale lagring.');
    expect(screen.queryByRole('img')).toBeNull();
  });

  it.each([
    ['Figur.svg', 'image/svg+xml'],
    ['Arkiv.zip', 'application/zip'],
  ])('does not show %s inside', async (name, type) => {
    show(await stored(name, type));
    await screen.findByText('Denne filtype kan ikke vises inde i TAVRUN. Åbn den i dit standardprogram.');
  });

  it('reads "being read" until the indexer saves the text, then shows it', async () => {
    const row = await stored('Noter.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document');
    show(row);
    await screen.findByText('Læser filens indhold…');
    await saveAttachmentText(row.id, 'Første afsnit', 'ok');
    await screen.findByText('Første afsnit');
    expect(screen.getByText('Tekstindholdet fra filen (uden formatering):')).toBeTruthy();
  });

  it.each([
    ['failed', 'Teksten i filen kunne ikke læses. Åbn den i dit standardprogram.'],
    ['empty', 'Filen indeholder ingen tekst.'],
  ] as const)('a text of status %s reads %j', async (status, message) => {
    const row = await stored('Ark.xlsx', 'application/octet-stream');
    await saveAttachmentText(row.id, '', status);
    show(row);
    await screen.findByText(message);
  });

  it.each([
    ['a Word file', 'Noter.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document'],
    ['a picture', 'Kort.png', 'image/png'],
  ])('says why the stored text of %s could not be read, and reads it again on request', async (_name, fileName, type) => {
    const row = await stored(fileName, type);
    await saveAttachmentText(row.id, 'Første afsnit', 'ok');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const restore = await damageTableForTesting('attachment_text');
    show(row);
    await screen.findByText('Teksten i filen kunne ikke indlæses');
    screen.getByText('Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.');
    restore();
    fireEvent.click(screen.getByRole('button', { name: 'Prøv igen' }));
    await screen.findByText('Første afsnit');
    expect(screen.queryByText('Teksten i filen kunne ikke indlæses')).toBeNull();
    vi.restoreAllMocks();
  });

  it.each([
    // The host's answer when no program takes the file's type.
    ['a host failure', { code: 'no-program', detail: 'Operation not supported' }, 'Filen kunne ikke åbnes: Der er intet program på computeren, som kan åbne denne filtype.'],
    ['a refusal', { code: 'refused', detail: 'forbidden path: /etc/passwd' }, 'Filen kunne ikke åbnes: Noget gik galt'],
  ])('says the file could not be opened, given %s', async (_name, failure, toast) => {
    const row = await stored('Kilde.pdf', 'application/pdf');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(attachmentStore, 'openExternally').mockRejectedValueOnce(failure);
    show(row);
    fireEvent.click(screen.getByRole('button', { name: 'Åbn i standardprogram' }));
    await screen.findByText(toast);
    vi.restoreAllMocks();
  });

  it('opens the object URL in a new tab in the preview', async () => {
    const row = await stored('Kilde.pdf', 'application/pdf');
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    show(row);
    await screen.findByTitle('Kilde.pdf');
    fireEvent.click(screen.getByRole('button', { name: 'Åbn i standardprogram' }));
    await vi.waitFor(() => expect(open).toHaveBeenCalledWith(expect.stringMatching(/^blob:test\//), '_blank', 'noopener'));
    expect(attachmentStore.kind).toBe('preview');
  });
});
