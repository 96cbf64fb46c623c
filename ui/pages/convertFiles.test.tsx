// @vitest-environment jsdom
// The workspace's conversion: each Word file becomes a document and each
// workbook its sheets, the file moving onto its (first) note; a file that
// fails is left where it was, named in the toast, and the others still
// convert; the buttons are busy while they run and a double click converts a
// file once, in the workspace and in the viewer.

import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Document, Packer, Paragraph } from 'docx';
import { strToU8, zipSync } from 'fflate';
import { File as NodeFile } from 'node:buffer';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment, getAttachment } from '../data/attachments';
import { getNote, listNotes } from '../data/notes';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { ToastProvider } from '../shell/kit/toast';
import { ConvertAttachmentButton, conversionText, convertFiles, ConvertFilesButton, convertLabel, isConvertible } from './convertFiles';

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

/** A workbook of the named sheets, each holding one number. */
function workbookBytes(names: string[]): Uint8Array {
  const files: Record<string, Uint8Array> = {
    'xl/workbook.xml': strToU8(`<workbook><sheets>${names.map((name, at) => `<sheet name="${name}" sheetId="${at + 1}" r:id="rId${at + 1}"/>`).join('')}</sheets></workbook>`),
    'xl/_rels/workbook.xml.rels': strToU8(`<Relationships>${names.map((_, at) => `<Relationship Id="rId${at + 1}" Target="worksheets/sheet${at + 1}.xml"/>`).join('')}</Relationships>`),
  };
  names.forEach((_, at) => {
    files[`xl/worksheets/sheet${at + 1}.xml`] = strToU8(`<worksheet><sheetData><row r="1"><c r="A1"><v>${at + 1}</v></c></row></sheetData></worksheet>`);
  });
  return zipSync(files);
}

const add = (subjectId: string, name: string, bytes: Uint8Array) =>
  addAttachment('subject', subjectId, new File([bytes as Uint8Array<ArrayBuffer>], name) as unknown as File);

describe('convertFiles', () => {
  it('moves each converted file onto its (first) note and goes on past broken ones', async () => {
    const { subjectId } = await makeTree();
    const broken = await add(subjectId, 'Skadet.docx', new TextEncoder().encode('ikke Word'));
    const good = await add(subjectId, 'Referat.docx', await wordBytes());
    const workbook = await add(subjectId, 'Regnskab.xlsx', workbookBytes(['Budget', 'Data', 'Noter']));
    const brokenWorkbook = await add(subjectId, 'Tal.XLSX', new TextEncoder().encode('ikke Excel'));

    expect(await convertFiles([broken, good, workbook, brokenWorkbook])).toEqual({
      documents: 1,
      sheets: 3,
      notices: [],
      failed: ['Skadet.docx', 'Tal.XLSX'],
    });
    const moved = (await getAttachment(good.id))!;
    expect(moved.owner_type).toBe('note');
    expect(await getNote(moved.owner_id)).toMatchObject({ title: 'Referat', kind: 'document', subject_id: subjectId });
    const movedWorkbook = (await getAttachment(workbook.id))!;
    expect(await getNote(movedWorkbook.owner_id)).toMatchObject({ title: 'Regnskab – Budget', kind: 'sheet', subject_id: subjectId });
    expect(await getAttachment(broken.id)).toMatchObject({ owner_type: 'subject', owner_id: subjectId });
    expect(await getAttachment(brokenWorkbook.id)).toMatchObject({ owner_type: 'subject', owner_id: subjectId });
  });

  it.each([
    ['Referat.docx', true],
    ['Regnskab.XLSX', true],
    ['Gammel.xls', false],
    ['Skabelon.xlsm', false],
    ['xlsx', false],
  ])('%s is convertible: %s', (name, convertible) => expect(isConvertible({ file_name: name })).toBe(convertible));

  it.each([
    [1, 'Lav 1 fil om til TAVRUN'],
    [3, 'Lav 3 filer om til TAVRUN'],
  ])('labels %i file(s) "%s"', (count, label) => expect(convertLabel(count)).toBe(label));

  const outcome = (documents: number, sheets: number, failed: string[] = [], notices: string[] = []) => ({ documents, sheets, notices, failed });
  it.each([
    [outcome(1, 0), '1 dokument lavet'],
    [outcome(2, 0), '2 dokumenter lavet'],
    [outcome(1, 3), '1 dokument og 3 ark lavet'],
    [outcome(0, 1), '1 ark lavet'],
    [outcome(1, 0, ['a.docx']), '1 dokument lavet. Kunne ikke: a.docx'],
    [outcome(0, 0, ['a.docx', 'b.xlsx']), 'Intet lavet. Kunne ikke: a.docx, b.xlsx'],
    [outcome(0, 2, [], ['4 celler uden for række 5.000 / kolonne GR blev ikke taget med.']), '2 ark lavet. 4 celler uden for række 5.000 / kolonne GR blev ikke taget med.'],
  ])('tells %j as "%s"', (made, text) => expect(conversionText(made)).toBe(text));
});

describe('ConvertFilesButton', () => {
  it('reads "Laver om…" and is disabled while it runs; a double click converts each file once', async () => {
    const { subjectId } = await makeTree();
    const word = await add(subjectId, 'Referat.docx', await wordBytes());
    const workbook = await add(subjectId, 'Regnskab.xlsx', workbookBytes(['Budget', 'Data']));
    const other = await add(subjectId, 'Billede.png', new Uint8Array([0x89, 0x50, 0x4e, 0x47]));
    render(
      <ToastProvider>
        <ConvertFilesButton files={[word, other, workbook]} />
      </ToastProvider>,
    );
    const button = screen.getByRole('button', { name: 'Lav 2 filer om til TAVRUN' });
    act(() => {
      fireEvent.click(button);
      fireEvent.click(button);
    });
    expect(screen.getByRole('button', { name: 'Laver om…' })).toHaveProperty('disabled', true);
    await screen.findByText('1 dokument og 2 ark lavet');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Lav 2 filer om til TAVRUN' })).toHaveProperty('disabled', false));
    const titles = (await listNotes({ subjectId })).map((note) => note.title).sort();
    expect(titles).toEqual(['Referat', 'Regnskab – Budget', 'Regnskab – Data']);
  });
});

describe('ConvertAttachmentButton', () => {
  it.each([
    ['Referat.docx', 'Lav til TAVRUN-dokument', 'Dokumentet er klar til at arbejde videre med', ['Referat']],
    ['Regnskab.xlsx', 'Lav til TAVRUN-ark', 'Arket er klar til at arbejde videre med', ['Regnskab – Budget', 'Regnskab – Data']],
  ])('makes the notes of %s once from a double click, busy meanwhile, and leaves the file in place', async (name, label, toast, titles) => {
    const { subjectId } = await makeTree();
    const bytes = name.endsWith('.docx') ? await wordBytes() : workbookBytes(['Budget', 'Data']);
    const file = await add(subjectId, name, bytes);
    const closed = vi.fn();
    render(
      <MemoryRouter>
        <ToastProvider>
          <ConvertAttachmentButton attachment={file} onClose={closed} />
        </ToastProvider>
      </MemoryRouter>,
    );
    const button = screen.getByRole('button', { name: label });
    act(() => {
      fireEvent.click(button);
      fireEvent.click(button);
    });
    expect(screen.getByRole('button', { name: 'Konverterer…' })).toHaveProperty('disabled', true);
    await screen.findByText(toast);
    expect(closed).toHaveBeenCalledTimes(1);
    expect((await listNotes({ subjectId })).map((note) => note.title).sort()).toEqual(titles);
    expect(await getAttachment(file.id)).toMatchObject({ owner_type: 'subject', owner_id: subjectId });
  });
});
