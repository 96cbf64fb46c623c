// Several files at once: the ones that can be stored are, and the message
// names each one that failed with its reason.

import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import { listAttachments, MAX_ATTACHMENT_BYTES } from '../data/attachments';
import { useTestDatabase } from '../data/testing';
import { usePreviewAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { attachFiles } from './attachFiles';

useTestDatabase();
usePreviewAttachmentStore();

const fileOf = (name: string, size: number) => new File([new Uint8Array(size)], name, { type: 'application/pdf' });

describe('attachFiles', () => {
  it('stores the others and names every failed file with its reason', async () => {
    const { subjectId } = await makeTree();
    const big = MAX_ATTACHMENT_BYTES + 1;
    await expect(
      attachFiles('subject', subjectId, [fileOf('stor.pdf', big), fileOf('noter.pdf', 3), fileOf('også stor.pdf', big)]),
    ).rejects.toThrow(
      'Kunne ikke vedhæfte “stor.pdf”: Filen er for stor (maks. 50 MB). “også stor.pdf”: Filen er for stor (maks. 50 MB).',
    );
    expect((await listAttachments('subject', subjectId)).map((row) => row.file_name)).toEqual(['noter.pdf']);
  });

  it('answers the stored rows in order when all succeed', async () => {
    const { subjectId } = await makeTree();
    const rows = await attachFiles('subject', subjectId, [fileOf('a.pdf', 1), fileOf('b.pdf', 1)]);
    expect(rows.map((row) => row.file_name)).toEqual(['a.pdf', 'b.pdf']);
  });
});
