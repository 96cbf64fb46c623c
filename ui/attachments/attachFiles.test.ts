// Several files at once: the ones that can be stored are, and the message
// names each one that failed with its reason, also when the reason is the
// host's refusal of a file chosen in its dialog, told by its code.

import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import { listAttachments, MAX_ATTACHMENT_BYTES } from '../data/attachments';
import { useTestDatabase } from '../data/testing';
import { usePreviewAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { attachFiles, failedFilesMessage } from './attachFiles';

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

describe('failedFilesMessage over the host\'s refusals of a chosen file', () => {
  it.each([
    ['a file over the limit', 'attachment-too-large', 'Kunne ikke vedhæfte “stor.pdf”: Filen er for stor (maks. 50 MB).'],
    ['a folder or a device', 'not-a-file', 'Kunne ikke vedhæfte “stor.pdf”: Filen findes ikke eller er ikke en almindelig fil.'],
    ['a file removed since the dialog', 'missing', 'Kunne ikke vedhæfte “stor.pdf”: Filen eller mappen findes ikke (længere).'],
    ['a path no dialog answered', 'not-chosen', 'Kunne ikke vedhæfte “stor.pdf”: Filen skal vælges i dialogen.'],
  ] as const)('%s', (_case, code, message) => {
    const error = { code, detail: '/home/elev/stor.pdf has 52428801 bytes' };
    expect(failedFilesMessage([{ file: { path: '/home/elev/stor.pdf', name: 'stor.pdf' }, error }])).toBe(message);
  });
});
