// @vitest-environment jsdom
// The workspace's conversion: each Word file becomes a note and moves onto
// it; a file that fails is left where it was and the others still convert.

import { Document, Packer, Paragraph } from 'docx';
import { File as NodeFile } from 'node:buffer';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment, getAttachment } from '../data/attachments';
import { getNote } from '../data/notes';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { convertLabel, convertWordFiles } from './wordFiles';

useTestDatabase();
useMemoryAttachmentStore();
beforeEach(() => {
  vi.stubGlobal('File', NodeFile);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.unstubAllGlobals());

describe('convertWordFiles', () => {
  it('moves each converted file onto its note and goes on past a broken one', async () => {
    const { subjectId } = await makeTree();
    const word = new Uint8Array(await Packer.toArrayBuffer(new Document({ sections: [{ children: [new Paragraph('Hej')] }] })));
    const add = (name: string, bytes: Uint8Array) =>
      addAttachment('subject', subjectId, new File([bytes as Uint8Array<ArrayBuffer>], name) as unknown as File);
    const broken = await add('Skadet.docx', new TextEncoder().encode('ikke Word'));
    const good = await add('Referat.docx', word);

    await expect(convertWordFiles([broken, good])).rejects.toThrow('Word-filen kunne ikke læses.');
    const moved = (await getAttachment(good.id))!;
    expect(moved.owner_type).toBe('note');
    expect(await getNote(moved.owner_id)).toMatchObject({ title: 'Referat', kind: 'document', subject_id: subjectId });
    expect(await getAttachment(broken.id)).toMatchObject({ owner_type: 'subject', owner_id: subjectId });
  });

  it.each([
    [1, 'Lav 1 fil om til TAVRUN'],
    [3, 'Lav 3 filer om til TAVRUN'],
  ])('labels %i file(s) "%s"', (count, label) => expect(convertLabel(count)).toBe(label));
});
