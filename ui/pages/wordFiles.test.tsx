// @vitest-environment jsdom
// The workspace's conversion: each Word file becomes a note and moves onto
// it; a file that fails is left where it was, named in the toast, and the
// others still convert; the buttons are busy while they run and a double
// click converts a file once, in the workspace and in the viewer.

import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Document, Packer, Paragraph } from 'docx';
import { File as NodeFile } from 'node:buffer';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment, getAttachment } from '../data/attachments';
import { getNote, listNotes } from '../data/notes';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { ToastProvider } from '../shell/kit/toast';
import { conversionText, convertLabel, convertWordFiles, ConvertWordFilesButton, MakeDocumentButton } from './wordFiles';

useTestDatabase();
useMemoryAttachmentStore();
beforeEach(() => {
  vi.stubGlobal('File', NodeFile);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

async function wordBytes(): Promise<Uint8Array> {
  return new Uint8Array(await Packer.toArrayBuffer(new Document({ sections: [{ children: [new Paragraph('Hej')] }] })));
}

const add = (subjectId: string, name: string, bytes: Uint8Array) =>
  addAttachment('subject', subjectId, new File([bytes as Uint8Array<ArrayBuffer>], name) as unknown as File);

describe('convertWordFiles', () => {
  it('moves each converted file onto its note and goes on past a broken one', async () => {
    const { subjectId } = await makeTree();
    const broken = await add(subjectId, 'Skadet.docx', new TextEncoder().encode('ikke Word'));
    const good = await add(subjectId, 'Referat.docx', await wordBytes());

    expect(await convertWordFiles([broken, good])).toEqual({ documents: 1, failed: ['Skadet.docx'] });
    const moved = (await getAttachment(good.id))!;
    expect(moved.owner_type).toBe('note');
    expect(await getNote(moved.owner_id)).toMatchObject({ title: 'Referat', kind: 'document', subject_id: subjectId });
    expect(await getAttachment(broken.id)).toMatchObject({ owner_type: 'subject', owner_id: subjectId });
  });

  it.each([
    [1, 'Lav 1 fil om til TAVRUN'],
    [3, 'Lav 3 filer om til TAVRUN'],
  ])('labels %i file(s) "%s"', (count, label) => expect(convertLabel(count)).toBe(label));

  it.each([
    [{ documents: 1, failed: [] }, '1 dokument lavet'],
    [{ documents: 2, failed: [] }, '2 dokumenter lavet'],
    [{ documents: 1, failed: ['a.docx'] }, '1 dokument lavet. Kunne ikke: a.docx'],
    [{ documents: 0, failed: ['a.docx', 'b.docx'] }, 'Intet lavet. Kunne ikke: a.docx, b.docx'],
  ])('tells %j as "%s"', (outcome, text) => expect(conversionText(outcome)).toBe(text));
});

describe('ConvertWordFilesButton', () => {
  it('reads "Laver om…" and is disabled while it runs; a double click makes one document', async () => {
    const { subjectId } = await makeTree();
    const file = await add(subjectId, 'Referat.docx', await wordBytes());
    render(
      <ToastProvider>
        <ConvertWordFilesButton files={[file]} />
      </ToastProvider>,
    );
    const button = screen.getByRole('button', { name: 'Lav 1 fil om til TAVRUN' });
    act(() => {
      fireEvent.click(button);
      fireEvent.click(button);
    });
    expect(screen.getByRole('button', { name: 'Laver om…' })).toHaveProperty('disabled', true);
    await screen.findByText('1 dokument lavet');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Lav 1 fil om til TAVRUN' })).toHaveProperty('disabled', false));
    const notes = await listNotes({ subjectId });
    expect(notes.filter((note) => note.title === 'Referat')).toHaveLength(1);
  });
});

describe('MakeDocumentButton', () => {
  it('makes one document of a double click, and is disabled meanwhile', async () => {
    const { subjectId } = await makeTree();
    const file = await add(subjectId, 'Referat.docx', await wordBytes());
    const closed = vi.fn();
    render(
      <MemoryRouter>
        <ToastProvider>
          <MakeDocumentButton attachment={file} onClose={closed} />
        </ToastProvider>
      </MemoryRouter>,
    );
    const button = screen.getByRole('button', { name: 'Lav til TAVRUN-dokument' });
    act(() => {
      fireEvent.click(button);
      fireEvent.click(button);
    });
    expect(button).toHaveProperty('disabled', true);
    await waitFor(() => expect(closed).toHaveBeenCalledTimes(1));
    expect((await listNotes({ subjectId })).filter((note) => note.title === 'Referat')).toHaveLength(1);
  });
});
