// The attachment operations over sql.js and the preview store (fake-indexeddb).
// Groups: storage names; storing (size limit, names, a failed insert, several
// files at once); deleting and orphans; lists, moves and counts; the object-URL
// cache; rows whose storage path is not a plain file name.

import 'fake-indexeddb/auto';
import { describe, expect, it, vi } from 'vitest';
import {
  addAttachment,
  addAttachments,
  deleteAttachment,
  getAttachment,
  listAttachments,
  listLooseFiles,
  MAX_ATTACHMENT_BYTES,
  moveAttachment,
  safeStorageName,
  storageStats,
  TOO_LARGE_MESSAGE,
} from './attachments';
import {
  attachmentStore,
  attachmentUrl,
  dropAttachmentUrl,
  INVALID_FILE_NAME_MESSAGE,
  previewAttachmentStore,
  setAttachmentStoreForTesting,
  type AttachmentStore,
} from './attachmentStore';
import { countFolderContents, createFolder, deleteFolder } from './folders';
import { UNREADABLE_IMAGE_MESSAGE } from './imageNormalize';
import { createNote, deleteNote } from './notes';
import { previewStoreGet } from './previewStore';
import { useTestDatabase } from './testing';
import { usePreviewAttachmentStore } from './testAttachments';
import { makeTree } from './testTree';

const db = useTestDatabase();

usePreviewAttachmentStore();

const UUID = '[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}';
const fileOf = (name: string, bytes: number | Uint8Array<ArrayBuffer>, type = 'application/pdf') =>
  new File([typeof bytes === 'number' ? new Uint8Array(bytes) : bytes], name, { type });
const storedKeys = async (paths: string[]) =>
  Promise.all(paths.map(async (path) => (await previewStoreGet('files', path)) !== undefined));
const attachmentCount = async () => (await db().select<{ n: number }>('SELECT COUNT(*) AS n FROM attachment'))[0].n;

describe('storage names', () => {
  it.each([
    ['Min rapport (endelig).pdf', 'Min_rapport_endelig_.pdf'],
    ['../../x.pdf', '.._.._x.pdf'],
    ['a\\b\0c.txt', 'a_b_c.txt'],
    ['Øvelse 3 – åbne spørgsmål.docx', 'Øvelse_3_åbne_spørgsmål.docx'],
    ['???', '_'],
    ['', 'fil'],
    [`${'a'.repeat(190)}.pdf`, `${'a'.repeat(76)}.pdf`],
  ])('%j becomes %j', (name, expected) => {
    expect(safeStorageName(name)).toBe(expected);
  });

  it('keeps the last 80 units without starting on half of a character made of two', () => {
    // "𝔸" is two units; 79 letters after it put the cut between its halves.
    const name = `x𝔸${'b'.repeat(79)}`;
    expect(safeStorageName(name)).toBe('b'.repeat(79));
    expect(safeStorageName(`𝔸${'b'.repeat(78)}`)).toBe(`𝔸${'b'.repeat(78)}`);
  });
});

describe('storing', () => {
  it('stores a file of exactly 50 MB, its row and its bytes', async () => {
    const { subjectId } = await makeTree();
    const bytes = new Uint8Array(MAX_ATTACHMENT_BYTES);
    bytes[0] = 7;
    bytes[MAX_ATTACHMENT_BYTES - 1] = 9;
    const row = await addAttachment('subject', subjectId, fileOf('Stor.pdf', bytes));
    expect(row).toMatchObject({ size: 52_428_800, file_name: 'Stor.pdf', mime: 'application/pdf' });
    const back = await attachmentStore.read(row.storage_path);
    expect([back.length, back[0], back[back.length - 1]]).toEqual([52_428_800, 7, 9]);
  });

  it('refuses one byte more before anything is written', async () => {
    const { subjectId } = await makeTree();
    const write = vi.spyOn(previewAttachmentStore, 'write');
    await expect(addAttachment('subject', subjectId, fileOf('Stor.pdf', MAX_ATTACHMENT_BYTES + 1))).rejects.toThrow(
      TOO_LARGE_MESSAGE,
    );
    expect(write).not.toHaveBeenCalled();
    expect(await attachmentCount()).toBe(0);
  });

  it('names the storage path after the id and the safe name, and keeps the full name in the row', async () => {
    const { subjectId } = await makeTree();
    const row = await addAttachment('subject', subjectId, fileOf('Min rapport (endelig).pdf', 3));
    expect(row.storage_path).toMatch(new RegExp(`^${UUID}-Min_rapport_endelig_\\.pdf$`));
    expect(row.storage_path.startsWith(`${row.id}-`)).toBe(true);
    expect(await getAttachment(row.id)).toEqual(row);
  });

  it('keeps a name with parent-folder steps as one key in the store', async () => {
    const { subjectId } = await makeTree();
    const row = await addAttachment('subject', subjectId, fileOf('../../x.pdf', 2));
    expect(row.storage_path).toBe(`${row.id}-.._.._x.pdf`);
    expect(row.file_name).toBe('../../x.pdf');
    expect(await storedKeys([row.storage_path])).toEqual([true]);
  });

  it('lists a pasted image without a name as "Indsat billede" and a file without a type as octet-stream', async () => {
    const { subjectId } = await makeTree();
    const pasted = await addAttachment('subject', subjectId, new File([new Uint8Array(4)], '', { type: 'image/png' }));
    const untyped = await addAttachment('subject', subjectId, new File([new Uint8Array(4)], 'data.bin'));
    expect([pasted.file_name, pasted.mime, pasted.storage_path.endsWith('-Indsat_billede')]).toEqual([
      'Indsat billede', 'image/png', true,
    ]);
    expect(untyped.mime).toBe('application/octet-stream');
  });

  it('takes the bytes away again when the row cannot be inserted', async () => {
    const { subjectId } = await makeTree();
    await db().execute("CREATE TRIGGER no_files BEFORE INSERT ON attachment BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const written: string[] = [];
    const write = previewAttachmentStore.write;
    vi.spyOn(previewAttachmentStore, 'write').mockImplementation(async (path, bytes) => {
      written.push(path);
      await write(path, bytes);
    });
    await expect(addAttachment('subject', subjectId, fileOf('a.pdf', 10))).rejects.toThrow('disk full');
    expect(written).toHaveLength(1);
    expect(await storedKeys(written)).toEqual([false]);
  });

  it('stores the other files of a choice when one fails, and says which failed', async () => {
    const { subjectId } = await makeTree();
    const files = [fileOf('a.pdf', 1), fileOf('for-stor.pdf', MAX_ATTACHMENT_BYTES + 1), fileOf('c.pdf', 1)];
    const { added, failed } = await addAttachments('subject', subjectId, files);
    expect(added.map((row) => row.file_name)).toEqual(['a.pdf', 'c.pdf']);
    expect(failed.map(({ file, error }) => [file.name, (error as Error).message])).toEqual([
      ['for-stor.pdf', TOO_LARGE_MESSAGE],
    ]);
    expect((await listAttachments('subject', subjectId)).map((row) => row.file_name)).toEqual(['a.pdf', 'c.pdf']);
  });
});

describe('deleting', () => {
  it('deletes the row and its bytes; a file already gone or an unknown id is no error', async () => {
    const { subjectId } = await makeTree();
    const row = await addAttachment('subject', subjectId, fileOf('a.pdf', 5));
    const other = await addAttachment('subject', subjectId, fileOf('b.pdf', 5));
    await previewAttachmentStore.remove(other.storage_path);

    await deleteAttachment(row.id);
    await deleteAttachment(other.id);
    await deleteAttachment('no-such-id');

    expect(await attachmentCount()).toBe(0);
    expect(await storedKeys([row.storage_path])).toEqual([false]);
  });

  it('removes the key of a file when its note is deleted, and leaves the others', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'N');
    const ofNote = await addAttachment('note', note, fileOf('a.pdf', 5));
    const ofSubject = await addAttachment('subject', subjectId, fileOf('b.pdf', 5));
    await deleteNote(note);
    expect(await storedKeys([ofNote.storage_path, ofSubject.storage_path])).toEqual([false, true]);
    expect((await db().select<{ id: string }>('SELECT id FROM attachment')).map((r) => r.id)).toEqual([ofSubject.id]);
  });

  it('counts and names the files that go with a folder: its own, its subfolders\' and its notes\'', async () => {
    const { subjectId } = await makeTree();
    const top = await createFolder(subjectId, null, 'Kapitel 4');
    const below = await createFolder(subjectId, top, 'Øvelser');
    const elsewhere = await createFolder(subjectId, null, 'Andet');
    await addAttachment('folder', top, fileOf('Uge 10.pdf', 1));
    await addAttachment('folder', below, fileOf('Uge 2.pdf', 1));
    await addAttachment('note', await createNote(subjectId, below, 'note', 'N'), fileOf('billede.png', 1, 'image/png'));
    await addAttachment('folder', elsewhere, fileOf('andet.pdf', 1));
    expect(await countFolderContents(top)).toEqual({ folders: 1, notes: 1, files: ['billede.png', 'Uge 2.pdf', 'Uge 10.pdf'] });

    await deleteFolder(top);
    expect((await db().select<{ file_name: string }>('SELECT file_name FROM attachment')).map((r) => r.file_name)).toEqual([
      'andet.pdf',
    ]);
  });
});

describe('lists, moves and totals', () => {
  it('lists the loose files of a folder or the top level in Danish name order', async () => {
    const { subjectId } = await makeTree();
    const folder = await createFolder(subjectId, null, 'M');
    for (const name of ['uge 10.pdf', 'Åben.pdf', 'Uge 2.pdf', 'ark.xlsx']) await addAttachment('subject', subjectId, fileOf(name, 1));
    await addAttachment('folder', folder, fileOf('i mappen.pdf', 1));
    expect((await listLooseFiles(subjectId, null)).map((r) => r.file_name)).toEqual([
      'ark.xlsx', 'Uge 2.pdf', 'uge 10.pdf', 'Åben.pdf',
    ]);
    expect((await listLooseFiles(subjectId, folder)).map((r) => r.file_name)).toEqual(['i mappen.pdf']);
  });

  it('moves a file to another owner and keeps its bytes; totals count every file', async () => {
    const { subjectId } = await makeTree();
    const folder = await createFolder(subjectId, null, 'M');
    const row = await addAttachment('subject', subjectId, fileOf('a.pdf', 1000));
    await addAttachment('subject', subjectId, fileOf('b.pdf', 24));
    await moveAttachment(row.id, 'folder', folder);
    expect(await getAttachment(row.id)).toMatchObject({ owner_type: 'folder', owner_id: folder, storage_path: row.storage_path });
    expect((await attachmentStore.read(row.storage_path)).length).toBe(1000);
    expect(await storageStats()).toEqual({ count: 2, bytes: 1024 });
  });

  it('has zero totals without files', async () => {
    expect(await storageStats()).toEqual({ count: 0, bytes: 0 });
  });
});

describe('files chosen in the host\'s dialog', () => {
  // The host's copy: the chosen file's bytes land in the store without the page reading them.
  const hostCopying = (disk: Map<string, Uint8Array<ArrayBuffer>>, mime: string) => {
    const reads: string[] = [];
    const store: AttachmentStore = {
      ...previewAttachmentStore,
      read: async (path) => {
        reads.push(path);
        return previewAttachmentStore.read(path);
      },
      copyChosen: async (path, storagePath) => {
        const bytes = disk.get(path)!;
        await previewAttachmentStore.write(storagePath, bytes);
        return { size: bytes.length, mime };
      },
    };
    setAttachmentStoreForTesting(store);
    return reads;
  };

  it('makes the row from the host\'s copy, under the store\'s name, without reading the bytes', async () => {
    const { subjectId } = await makeTree();
    const reads = hostCopying(new Map([['/home/elev/Min rapport (endelig).pdf', new Uint8Array(1234)]]), 'application/pdf');
    const row = await addAttachment('subject', subjectId, { path: '/home/elev/Min rapport (endelig).pdf', name: 'Min rapport (endelig).pdf' });
    expect(row).toMatchObject({ file_name: 'Min rapport (endelig).pdf', mime: 'application/pdf', size: 1234 });
    expect(row.storage_path).toMatch(new RegExp(`^${UUID}-Min_rapport_endelig_\\.pdf$`));
    expect(await getAttachment(row.id)).toEqual(row);
    expect(await storedKeys([row.storage_path])).toEqual([true]);
    expect(reads).toEqual([]);
  });

  it('takes the copy of a photo away again when the page cannot convert it', async () => {
    const { subjectId } = await makeTree();
    const reads = hostCopying(new Map([['/home/elev/Scan.tiff', new Uint8Array(64)]]), 'image/tiff');
    await expect(addAttachment('subject', subjectId, { path: '/home/elev/Scan.tiff', name: 'Scan.tiff' })).rejects.toThrow(
      UNREADABLE_IMAGE_MESSAGE,
    );
    expect(reads).toHaveLength(1);
    expect(await storedKeys(reads)).toEqual([false]);
    expect(await attachmentCount()).toBe(0);
  });
});

describe('object URLs', () => {
  it('shares one URL per storage path, tries again after a failed read, and revokes a dropped one', async () => {
    let reads = 0;
    let failNext = true;
    const flaky: AttachmentStore = {
      ...previewAttachmentStore,
      read: async () => {
        reads += 1;
        if (failNext) {
          failNext = false;
          throw new Error('Filen findes ikke');
        }
        return new Uint8Array([1, 2, 3]);
      },
    };
    setAttachmentStoreForTesting(flaky);
    const revoke = vi.spyOn(URL, 'revokeObjectURL');

    await expect(attachmentUrl('p-a.png', 'image/png')).rejects.toThrow('Filen findes ikke');
    const first = await attachmentUrl('p-a.png', 'image/png');
    expect(await attachmentUrl('p-a.png', 'image/png')).toBe(first);
    expect(reads).toBe(2);

    dropAttachmentUrl('p-a.png');
    await Promise.resolve();
    expect(revoke).toHaveBeenCalledWith(first);
    expect(await attachmentUrl('p-a.png', 'image/png')).not.toBe(first);
  });
});

describe('storage paths from the database', () => {
  it.each(['../../etc/passwd', 'a/b', 'a\\b', '..', '.', ''])('refuses %j in read, open and remove', async (path) => {
    const tree = await makeTree();
    await db().execute(
      `INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at)
        VALUES ('bad', 'subject', ?, 'passwd', 'text/plain', 1, ?, '2024-01-01T00:00:00.000Z')`,
      [tree.subjectId, path],
    );
    const row = await getAttachment('bad');
    await expect(attachmentStore.read(row!.storage_path)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(attachmentStore.openExternally(row!.storage_path)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(attachmentStore.remove(row!.storage_path)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    // The row still goes: a bad name never keeps a delete from happening.
    await deleteAttachment('bad');
    expect(await attachmentCount()).toBe(0);
  });

  it('refuses a NUL character, which SQLite would not keep in the row', async () => {
    await expect(attachmentStore.read('a\0b')).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
  });
});
