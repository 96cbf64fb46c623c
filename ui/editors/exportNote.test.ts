// Downloading a note: the guards by kind, format and content (nothing is
// saved), a document exported through the host's save with its title, and a
// sheet as CSV, workbook and PDF (its orientation from the sheet's page view).

import JSZip from 'jszip';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNote, saveNoteContent } from '../data/notes';
import { useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { testSaveHost } from '../export/testSaveHost';
import type { BridgeObject } from '../shell/ipc/ipc';
import { exportNote } from './exportNote';

useTestDatabase();
afterEach(() => vi.unstubAllGlobals());

function stubSave(stored: Record<string, string> = {}) {
  const host = testSaveHost((headers) => `/home/anna/${decodeURIComponent(headers['x-name'])}`);
  const bridge: BridgeObject = {
    invoke: async (cmd, body, headers) => {
      if (!host.commands[cmd]) throw new Error(`unexpected ${cmd}`);
      return host.commands[cmd](body, headers);
    },
    listen: () => 0,
    unlisten: () => {},
    channel: () => 0,
  };
  // jsPDF reads atob and btoa off window when there is one.
  const localStorage = { getItem: (key: string) => stored[key] ?? null };
  vi.stubGlobal('window', { __TAVRUN_IPC__: bridge, atob: globalThis.atob, btoa: globalThis.btoa, localStorage });
  return host.saved;
}

async function note(kind: string, content: string): Promise<string> {
  const { subjectId } = await makeTree();
  const id = await createNote(subjectId, null, kind, 'Noter');
  await saveNoteContent(id, content, '');
  return id;
}

const DOC = JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Hej' }] }] });

describe('the guards', () => {
  it.each([
    ['a gone note', null, 'pdf', 'Teksten findes ikke længere.'],
    ['a sheet as Word', ['sheet', '{"rows":[]}'], 'docx', 'Arket kan ikke downloades sådan.'],
    ['a sheet of unreadable rows', ['sheet', '{"rows":[[{"f":"=A1"}]]}'], 'csv', 'Arket kan ikke downloades sådan.'],
    ['a presentation', ['presentation', '{"slides":[]}'], 'pdf', 'Denne slags note kan ikke downloades i denne version af TAVRUN.'],
    ['a text as Excel', ['document', DOC], 'xlsx', 'Kun regneark kan gemmes til Excel.'],
    ['a text as CSV', ['note', DOC], 'csv', 'Kun regneark kan gemmes til Excel.'],
    [
      'damaged text',
      ['document', '{"type":"doc","content":[{"type":"nyTing"}]}'],
      'pdf',
      'Teksten kan ikke eksporteres, fordi den ikke kan læses sikkert. Kopiér den læsbare tekst i stedet.',
    ],
  ] as const)('%s', async (_name, made, format, message) => {
    const saved = stubSave();
    const noteId = made ? await note(made[0], made[1]) : 'no-such-note';
    await expect(exportNote({ noteId, title: 'Noter', subtitle: '', format })).rejects.toThrow(message);
    expect(saved).toEqual([]);
  });
});

describe('a document', () => {
  it.each([
    ['pdf', 'Noter 3 4.pdf', 'PDF', [0x25, 0x50, 0x44, 0x46]],
    ['docx', 'Noter 3 4.docx', 'Word-dokument', [0x50, 0x4b, 0x03, 0x04]],
  ] as const)('goes out as %s under the page\'s title', async (format, name, label, magic) => {
    const saved = stubSave();
    const noteId = await note('document', DOC);
    await expect(exportNote({ noteId, title: 'Noter 3/4', subtitle: 'Dansk', format })).resolves.toBe(`/home/anna/${name}`);
    expect(saved).toHaveLength(1);
    expect(decodeURIComponent(saved[0].headers['x-label'])).toBe(label);
    expect([...saved[0].body.slice(0, 4)]).toEqual(magic);
  });
});

describe('a sheet', () => {
  it('goes out as CSV of its shown values, marked as UTF-8, under the page\'s title', async () => {
    const saved = stubSave();
    const noteId = await note('sheet', JSON.stringify({ rows: [['Pris', '=2,5*4'], ['Æble', '3']] }));
    await expect(exportNote({ noteId, title: 'Indkøb', subtitle: '', format: 'csv' })).resolves.toBe('/home/anna/Indkøb.csv');
    expect(decodeURIComponent(saved[0].headers['x-label'])).toBe('CSV');
    expect([...saved[0].body.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(new TextDecoder().decode(saved[0].body.slice(3))).toBe('Pris;10\r\nÆble;3');
  });
});

describe('a sheet as a file of its own kind', () => {
  const SHEET = JSON.stringify({ rows: [['Pris', '=MIDDEL(2;4)'], ['Æble', '3']] });

  it('goes out as a workbook with its formulas, under the page\'s title', async () => {
    const saved = stubSave();
    const noteId = await note('sheet', SHEET);
    await expect(exportNote({ noteId, title: 'Indkøb', subtitle: '', format: 'xlsx' })).resolves.toBe('/home/anna/Indkøb.xlsx');
    expect(decodeURIComponent(saved[0].headers['x-label'])).toBe('Excel-regneark');
    const zip = await JSZip.loadAsync(saved[0].body);
    expect(await zip.file('xl/worksheets/sheet1.xml')?.async('string')).toContain('<f>AVERAGE(2,4)</f><v>3</v>');
    expect(await zip.file('xl/workbook.xml')?.async('string')).toContain('<sheet name="Indkøb"');
  });

  it.each([
    ['portrait', {}, '/MediaBox [0 0 595.5 842.25]'],
    ['landscape', { 'tavrun.sheetView': 'landscape' }, '/MediaBox [0 0 842.25 595.5]'],
    ['portrait for an unknown view', { 'tavrun.sheetView': 'skæv' }, '/MediaBox [0 0 595.5 842.25]'],
  ])('goes out as PDF pages in %s', async (_name, stored, mediaBox) => {
    const saved = stubSave(stored);
    const noteId = await note('sheet', SHEET);
    await expect(exportNote({ noteId, title: 'Indkøb', subtitle: '', format: 'pdf' })).resolves.toBe('/home/anna/Indkøb.pdf');
    expect(decodeURIComponent(saved[0].headers['x-label'])).toBe('PDF');
    expect(Buffer.from(saved[0].body).toString('latin1')).toContain(mediaBox);
  });
});
