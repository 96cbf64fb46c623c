// @vitest-environment jsdom
// Word import from a file made here with the docx library: the note in the
// file's place with its pictures in order, what the schema keeps (headings,
// bold, tables, web links) and what it drops (colour, fonts, script links);
// a corrupt file leaves nothing behind; the place by the file's owner.

import { Document, ExternalHyperlink, HeadingLevel, ImageRun, Packer, Paragraph, Table, TableCell, TableRow, TextRun } from 'docx';
import { File as NodeFile } from 'node:buffer';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment, listAttachments } from '../../data/attachments';
import { createFolder } from '../../data/folders';
import { createNote, getNote } from '../../data/notes';
import { useTestDatabase } from '../../data/testing';
import { useMemoryAttachmentStore } from '../../data/testAttachments';
import { countRows, makeTree } from '../../data/testTree';
import { zipBomb } from '../../attachments/testZipBomb';
import { docxToDocument, placeFor, wordTitle } from './wordImport';

const db = useTestDatabase();
const files = useMemoryAttachmentStore();

beforeEach(() => {
  // jsdom's File cannot hand out its bytes; Node's can.
  vi.stubGlobal('File', NodeFile);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  return () => vi.unstubAllGlobals();
});

// Enough of each format for the Word file to name it; nothing decodes them.
const PNG_A = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1]);
const PNG_B = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 2]);
const JPEG = new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 3]);

async function wordFile(): Promise<Uint8Array> {
  const picture = (data: Uint8Array, type: 'png' | 'jpg') =>
    new Paragraph({ children: [new ImageRun({ type, data, transformation: { width: 20, height: 10 } })] });
  const cell = (text: string) => new TableCell({ children: [new Paragraph(text)] });
  const doc = new Document({
    sections: [
      {
        children: [
          new Paragraph({ heading: HeadingLevel.HEADING_1, children: [new TextRun('Indledning')] }),
          new Paragraph({ children: [new TextRun({ text: 'Vigtigt', bold: true }), new TextRun({ text: ' rødt', color: 'FF0000', size: 40, font: 'Comic Sans MS' })] }),
          new Table({ rows: [new TableRow({ children: [cell('a1'), cell('b1')] }), new TableRow({ children: [cell('a2'), cell('b2')] })] }),
          picture(PNG_A, 'png'),
          picture(JPEG, 'jpg'),
          picture(PNG_B, 'png'),
          new Paragraph({
            children: [
              new ExternalHyperlink({ link: 'https://example.org/kilde', children: [new TextRun('kilden')] }),
              new TextRun(' og '),
              new ExternalHyperlink({ link: 'javascript:alert(1)', children: [new TextRun('farlig')] }),
            ],
          }),
        ],
      },
    ],
  });
  return new Uint8Array(await Packer.toArrayBuffer(doc));
}

async function stored(ownerType: 'subject' | 'folder', ownerId: string, name: string, bytes: Uint8Array) {
  return addAttachment(ownerType, ownerId, new File([bytes as Uint8Array<ArrayBuffer>], name));
}

type Json = { type: string; attrs?: Record<string, unknown>; content?: Json[]; marks?: Json[]; text?: string };
const all = (node: Json): Json[] => [node, ...(node.content ?? []).flatMap(all)];

describe('docxToDocument', () => {
  it('makes a document note in the file\'s folder with its pictures in order', async () => {
    const { subjectId } = await makeTree();
    const folderId = await createFolder(subjectId, null, 'Biologi');
    const file = await stored('folder', folderId, 'Rapport.DOCX', await wordFile());

    const noteId = await docxToDocument(file);
    const note = (await getNote(noteId))!;
    expect(note).toMatchObject({ kind: 'document', title: 'Rapport', subject_id: subjectId, folder_id: folderId, assignment_id: null });

    const nodes = all(JSON.parse(note.content_json) as Json);
    const pictures = await listAttachments('note', noteId);
    const images = nodes.filter((node) => node.type === 'image');
    expect(images).toHaveLength(3);
    const byId = new Map(pictures.map((row) => [row.id, row]));
    expect(images.map((image) => byId.get(image.attrs!.attachment as string)?.file_name)).toEqual(['billede.png', 'billede.jpeg', 'billede.png']);
    expect(images.map((image) => [...files.get(byId.get(image.attrs!.attachment as string)!.storage_path)!])).toEqual([[...PNG_A], [...JPEG], [...PNG_B]]);
    // Each names its attachment the way the stored format does.
    for (const image of images) expect(image.attrs!.src).toBe(`attachment:${image.attrs!.attachment as string}`);

    expect(nodes.find((node) => node.type === 'heading')).toMatchObject({ attrs: { level: 1 }, content: [{ text: 'Indledning' }] });
    expect(nodes.find((node) => node.text === 'Vigtigt')!.marks).toEqual([{ type: 'bold' }]);
    const red = nodes.find((node) => node.text === ' rødt')!;
    expect(red.marks).toBeUndefined();
    expect(nodes.filter((node) => node.type === 'tableRow').map((row) => all(row).filter((node) => node.text).map((node) => node.text))).toEqual([
      ['a1', 'b1'],
      ['a2', 'b2'],
    ]);
    expect(nodes.find((node) => node.text === 'kilden')!.marks).toEqual([
      expect.objectContaining({ type: 'link', attrs: expect.objectContaining({ href: 'https://example.org/kilde' }) }),
    ]);
    expect(nodes.find((node) => node.text === 'farlig')?.marks).toBeUndefined();
    expect(note.content_text).toContain('Indledning\nVigtigt rødt');
  });

  it('leaves no note and no pictures behind for a corrupt file', async () => {
    const { subjectId } = await makeTree();
    const file = await stored('subject', subjectId, 'Skadet.docx', new TextEncoder().encode('PK\u0003\u0004 ikke en Word-fil'));
    const notesBefore = await countRows(db(), 'note');
    await expect(docxToDocument(file)).rejects.toThrow('Word-filen kunne ikke læses. Gem den eventuelt som .docx igen og prøv på ny.');
    expect(await countRows(db(), 'note')).toBe(notesBefore);
    expect(await countRows(db(), 'attachment')).toBe(1);
  });

  it.each([
    ['declares a gigabyte', zipBomb('word/document.xml', 1024)],
    ['declares 1,000 bytes and holds 3 GiB', zipBomb('word/document.xml', 3072, 1000)],
  ])('refuses a file that %s before making a note', async (_case, bomb) => {
    const { subjectId } = await makeTree();
    const file = await stored('subject', subjectId, 'Bombe.docx', bomb);
    // Counts every note ever made, so one made and deleted again is seen too: that means the archive was inflated.
    await db().execute('CREATE TABLE made (id TEXT)');
    await db().execute('CREATE TRIGGER note_made AFTER INSERT ON note BEGIN INSERT INTO made VALUES (new.id); END');
    await expect(docxToDocument(file)).rejects.toThrow('Word-filen kunne ikke læses. Gem den eventuelt som .docx igen og prøv på ny.');
    expect(await countRows(db(), 'made')).toBe(0);
  });

  it('creates nothing when the file\'s folder is gone', async () => {
    const { subjectId } = await makeTree();
    const folderId = await createFolder(subjectId, null, 'Væk');
    const file = await stored('folder', folderId, 'a.docx', await wordFile());
    await db().execute('PRAGMA foreign_keys = OFF');
    await db().execute('DELETE FROM folder WHERE id = ?', [folderId]);
    await expect(docxToDocument(file)).rejects.toThrow('Filens placering findes ikke længere.');
    expect(await countRows(db(), 'note')).toBe(0);
  });
});

describe('placeFor', () => {
  it('follows the owner to its subject, folder and assignment', async () => {
    const { subjectId } = await makeTree();
    const folderId = await createFolder(subjectId, null, 'Mappe');
    const noteId = await createNote(subjectId, folderId, 'note', 'Ejer');
    expect(await placeFor({ owner_type: 'subject', owner_id: subjectId })).toEqual({ subjectId, folderId: null, assignmentId: null });
    expect(await placeFor({ owner_type: 'folder', owner_id: folderId })).toEqual({ subjectId, folderId, assignmentId: null });
    expect(await placeFor({ owner_type: 'note', owner_id: noteId })).toEqual({ subjectId, folderId, assignmentId: null });
    await expect(placeFor({ owner_type: 'assignment', owner_id: 'væk' })).rejects.toThrow('Filens placering findes ikke længere.');
  });

  it.each([
    ['Rapport.DOCX', 'Rapport'],
    ['notes.docx.docx', 'notes.docx'],
    ['Referat.doc', 'Referat.doc'],
  ])('the title of %j is %j', (name, title) => expect(wordTitle(name)).toBe(title));
});
