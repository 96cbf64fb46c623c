// @vitest-environment jsdom
// Every viewer of a file offers its conversion: a Word file in the viewer of
// a note's files, an assignment's files, the archive's file list and the
// search palette's viewer becomes a document, a workbook becomes sheets, and
// the page goes to the new note; a PDF has no such button.
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Document, Packer, Paragraph } from 'docx';
import { strToU8, zipSync } from 'fflate';
import { File as NodeFile } from 'node:buffer';
import { Route } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAssignment } from '../data/assignments';
import { addAttachment, type AttachmentOwnerType } from '../data/attachments';
import { getNote, listNotes } from '../data/notes';
import { createNote } from '../data/notes';
import type { AttachmentRow } from '../data/orphanAttachments';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { FilesTab } from './archive/FilesTab';
import AssignmentPage from './assignments/AssignmentPage';
import { ViewerWithConversions } from './convertFiles';
import NoteEditorPage from './NoteEditorPage';
import { address, renderRoutes } from './pageTesting';

useTestDatabase();
useMemoryAttachmentStore();
beforeEach(() => {
  vi.stubGlobal('File', NodeFile);
});
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function wordBytes(): Promise<Uint8Array> {
  return new Uint8Array(await Packer.toArrayBuffer(new Document({ sections: [{ children: [new Paragraph('Hej fra Word')] }] })));
}

/** A workbook with one sheet "Budget" holding 7 in A1. */
function workbookBytes(): Uint8Array {
  return zipSync({
    'xl/workbook.xml': strToU8('<workbook><sheets><sheet name="Budget" sheetId="1" r:id="rId1"/></sheets></workbook>'),
    'xl/_rels/workbook.xml.rels': strToU8('<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>'),
    'xl/worksheets/sheet1.xml': strToU8('<worksheet><sheetData><row r="1"><c r="A1"><v>7</v></c></row></sheetData></worksheet>'),
  });
}

const FILES = {
  'Referat.docx': { bytes: wordBytes, button: 'Lav til TAVRUN-dokument', toast: 'Dokumentet er klar til at arbejde videre med', title: /^Referat$/, kind: 'document' },
  'Regnskab.xlsx': { bytes: async () => workbookBytes(), button: 'Lav til TAVRUN-ark', toast: 'Arket er klar til at arbejde videre med', title: /^Regnskab/, kind: 'sheet' },
} as const;
type FileName = keyof typeof FILES;

const attach = async (ownerType: AttachmentOwnerType, ownerId: string, name: string, bytes: Uint8Array) =>
  addAttachment(ownerType, ownerId, new File([bytes as Uint8Array<ArrayBuffer>], name) as unknown as File);

/** Each place: puts the file where it shows it, renders it, and opens the file's viewer. */
const PLACES: ReadonlyArray<readonly [string, (name: string, bytes: Uint8Array) => Promise<void>]> = [
  [
    "a note's files",
    async (name, bytes) => {
      const { subjectId } = await makeTree();
      const noteId = await createNote(subjectId, null, 'note', 'Timen');
      await attach('note', noteId, name, bytes);
      renderRoutes(<Route path="/notes/:id" element={<NoteEditorPage />} />, { entries: [`/notes/${noteId}`] });
      fireEvent.click(await screen.findByRole('button', { name }));
    },
  ],
  [
    "an assignment's files",
    async (name, bytes) => {
      const { subjectId } = await makeTree();
      const assignmentId = await createAssignment({ subjectId, title: 'Novelleanalyse' });
      await attach('assignment', assignmentId, name, bytes);
      renderRoutes(<Route path="/assignments/:id" element={<AssignmentPage />} />, { entries: [`/assignments/${assignmentId}`] });
      fireEvent.click(await screen.findByRole('button', { name }));
    },
  ],
  [
    "the archive's file list",
    async (name, bytes) => {
      const { subjectId } = await makeTree();
      await attach('subject', subjectId, name, bytes);
      renderRoutes(<Route path="/archive" element={<FilesTab />} />, { entries: ['/archive'] });
      const row = (await screen.findByText(name)).closest('button')!;
      fireEvent.click(row);
    },
  ],
  [
    "the search palette's viewer",
    async (name, bytes) => {
      const { subjectId } = await makeTree();
      const row: AttachmentRow = await attach('subject', subjectId, name, bytes);
      renderRoutes(<Route path="/" element={<ViewerWithConversions attachment={row} onClose={() => {}} />} />, { entries: ['/'] });
    },
  ],
];

describe.each(PLACES)('the viewer of %s', (_, open) => {
  it.each(Object.keys(FILES) as FileName[])('converts %s and goes to the new note', async (name) => {
    const file = FILES[name];
    await open(name, await file.bytes());
    const viewer = await screen.findByRole('dialog', { name });
    fireEvent.click(await within(viewer).findByRole('button', { name: file.button }));
    expect(await screen.findByText(file.toast)).toBeTruthy();
    await waitFor(() => expect(address()).toMatch(/^\/notes\/[^/]+$/));
    const made = await getNote(address()!.slice('/notes/'.length));
    expect(made?.title).toMatch(file.title);
    expect(made?.kind).toBe(file.kind);
    expect(screen.queryByRole('dialog', { name })).toBeNull();
  });

  it('offers no conversion for a PDF', async () => {
    await open('Kilde.pdf', strToU8('%PDF-1.4\n%%EOF\n'));
    const viewer = await screen.findByRole('dialog', { name: 'Kilde.pdf' });
    expect(within(viewer).getByRole('button', { name: 'Åbn i standardprogram' })).toBeTruthy();
    expect(within(viewer).queryByRole('button', { name: /^Lav til TAVRUN/ })).toBeNull();
    expect((await listNotes({})).filter((note) => note.kind !== 'note').length).toBe(0);
  });
});
