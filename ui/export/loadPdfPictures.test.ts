// Pictures read for a PDF one at a time: each is made into its object before
// the next file is read, a gone one is left out, and the PDF poppler reads
// shows the pictures that were read.

import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { jsPDF } from 'jspdf';
import { afterAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment } from '../data/attachments';
import { attachmentStore } from '../data/attachmentStore';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { pngFile, pngOf } from './exportFixture';
import { loadPdfPictures } from './loadPdfPictures';
import { PdfPictures } from './pdfPictures';

const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-pdf-load-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

describe('loadPdfPictures', () => {
  useTestDatabase();
  const files = useMemoryAttachmentStore();
  beforeEach(() => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });

  it('makes each picture into its object before the next is read, and leaves out what is gone', async () => {
    const { subjectId } = await makeTree();
    const store = async (name: string, bytes: Uint8Array) =>
      addAttachment('subject', subjectId, new File([bytes as Uint8Array<ArrayBuffer>], name, { type: 'image/png' }));
    const withAlpha = await store('a.png', pngFile({ colourType: 6, rows: [[[255, 0, 0, 128], [0, 0, 255, 255]]] }));
    const lost = await store('b.png', pngOf(4, 4).bytes);
    const plain = await store('c.png', pngOf(30, 20).bytes);
    files.delete(lost.storage_path);

    const drawn = new PdfPictures(new jsPDF({ unit: 'pt' }));
    const steps: string[] = [];
    const read = attachmentStore.read.bind(attachmentStore);
    vi.spyOn(attachmentStore, 'read').mockImplementation((storagePath) => (steps.push(`read ${storagePath}`), read(storagePath)));
    const add = drawn.add.bind(drawn);
    vi.spyOn(drawn, 'add').mockImplementation((name, picture) => (steps.push(`add ${name}`), add(name, picture)));

    const pictures = await loadPdfPictures([withAlpha.id, lost.id, plain.id], drawn);
    expect(steps).toEqual([`read ${withAlpha.storage_path}`, `add ${withAlpha.id}`, `read ${lost.storage_path}`, `read ${plain.storage_path}`, `add ${plain.id}`]);
    expect([...pictures.keys()]).toEqual([withAlpha.id, plain.id]);
    // The PDF holds them now: what is handed back to draw by keeps its size, not its bytes.
    expect(pictures.get(withAlpha.id)).toMatchObject({ type: 'PNG', w: 2, h: 1, bytes: new Uint8Array(0) });
    expect(pictures.get(plain.id)).toMatchObject({ type: 'PNG', w: 30, h: 20, bytes: new Uint8Array(0) });

    for (const [id, picture] of pictures) drawn.draw(id, picture, 10, 10, picture.w, picture.h);
    const file = path.join(folder, 'read.pdf');
    writeFileSync(file, Buffer.concat(drawn.output()));
    const listed = spawnSync('pdfimages', ['-list', file], { encoding: 'utf8' });
    expect(listed.stderr).toBe('');
    const sizes = listed.stdout.trim().split('\n').slice(2).map((row) => row.trim().split(/\s+/).slice(2, 5).join(' '));
    expect(sizes).toEqual(['image 2 1', 'smask 2 1', 'image 30 20']);
  });
});
