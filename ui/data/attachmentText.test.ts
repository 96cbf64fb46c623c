// The stored texts of attachments. Groups: which files are still to read
// (new ones, the kinds read again, the final ones); saving a text (its cut,
// a file deleted meanwhile, the change it publishes); the readers.

import { describe, expect, it } from 'vitest';
import {
  ATTACHMENT_TEXT_LIMIT,
  getAttachmentText,
  listAttachmentTexts,
  listUnindexedFiles,
  saveAttachmentText,
  type AttachmentTextStatus,
} from './attachmentText';
import { useTestDatabase } from './testing';
import { recordChanges } from './testTree';

const db = useTestDatabase();

let added = 0;

async function attach(fileName: string, mime: string, stored?: { status: AttachmentTextStatus; text?: string }): Promise<string> {
  const id = `${fileName}#${++added}`;
  const createdAt = new Date(Date.UTC(2025, 0, 1, 0, 0, added)).toISOString();
  await db().execute(
    `INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at)
      VALUES (?, 'subject', 'fag', ?, ?, 1, ?, ?)`,
    [id, fileName, mime, `${id}-fil`, createdAt],
  );
  if (stored) {
    await db().execute('INSERT INTO attachment_text (attachment_id, text, status, updated_at) VALUES (?, ?, ?, ?)', [
      id, stored.text ?? '', stored.status, createdAt,
    ]);
  }
  return id;
}

async function unindexedNames(): Promise<string[]> {
  return (await listUnindexedFiles()).map((file) => file.file_name);
}

describe('listUnindexedFiles', () => {
  it('lists files without a text newest first, with what reading needs', async () => {
    const older = await attach('gammel.pdf', 'application/pdf');
    await attach('ny.txt', 'text/plain');
    const [newest, next] = await listUnindexedFiles();
    expect(newest).toEqual({ id: expect.stringMatching(/^ny\.txt#/), storage_path: expect.stringMatching(/-fil$/), file_name: 'ny.txt', mime: 'text/plain' });
    expect(next.id).toBe(older);
  });

  it.each<[string, string, string, { status: AttachmentTextStatus; text?: string }, boolean]>([
    ['a photo once unsupported', 'foto.jpg', 'image/jpeg', { status: 'unsupported' }, true],
    ['an SVG once unsupported', 'logo.svg', 'image/svg+xml', { status: 'unsupported' }, false],
    ['a workbook once unsupported, name in capitals', 'BUDGET.XLSX', 'application/octet-stream', { status: 'unsupported' }, true],
    ['an OpenDocument text once unsupported', 'brev.odt', '', { status: 'unsupported' }, true],
    ['an old Word file unsupported', 'gammel.doc', 'application/msword', { status: 'unsupported' }, false],
    ['a PDF read as ok with no text', 'scan.pdf', 'application/pdf', { status: 'ok', text: '' }, true],
    ['a PDF read as empty', 'tom.pdf', 'application/pdf', { status: 'empty' }, false],
    ['a PDF with text', 'noter.pdf', 'application/pdf', { status: 'ok', text: 'Noter' }, false],
    ['a file that failed', 'ødelagt.docx', '', { status: 'failed' }, false],
  ])('%s: read again is %s', async (_name, fileName, mime, stored, readAgain) => {
    await attach(fileName, mime, stored);
    expect(await unindexedNames()).toEqual(readAgain ? [fileName] : []);
  });
});

describe('saveAttachmentText', () => {
  it('stores the text with its status and time, replacing an earlier row, and publishes attachment_text', async () => {
    const id = await attach('scan.pdf', 'application/pdf', { status: 'ok', text: '' });
    const changes = recordChanges();
    await saveAttachmentText(id, 'Genkendt tekst', 'ok');
    expect(await getAttachmentText(id)).toEqual({ text: 'Genkendt tekst', status: 'ok' });
    const [row] = await db().select<{ updated_at: string }>('SELECT updated_at FROM attachment_text WHERE attachment_id = ?', [id]);
    expect(row.updated_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(changes).toEqual([['attachment_text']]);
    expect(await unindexedNames()).toEqual([]);
  });

  it('cuts a text of more than 500,000 characters to exactly 500,000', async () => {
    const id = await attach('lang.txt', 'text/plain');
    await saveAttachmentText(id, 'a'.repeat(500_000) + 'overskud', 'ok');
    const [row] = await db().select<{ n: number }>('SELECT length(text) AS n FROM attachment_text WHERE attachment_id = ?', [id]);
    expect(row.n).toBe(500_000);
    expect(ATTACHMENT_TEXT_LIMIT).toBe(500_000);
  });

  it('stores nothing for a file deleted while it was read', async () => {
    const id = await attach('slettet.txt', 'text/plain');
    await db().execute('DELETE FROM attachment WHERE id = ?', [id]);
    await saveAttachmentText(id, 'tekst', 'ok');
    expect(await getAttachmentText(id)).toBeNull();
  });
});

describe('the readers', () => {
  it('getAttachmentText is null before a file is read; listAttachmentTexts skips empty texts', async () => {
    const read = await attach('a.txt', 'text/plain', { status: 'ok', text: 'Alfa' });
    await attach('b.txt', 'text/plain', { status: 'empty' });
    const unread = await attach('c.txt', 'text/plain');
    expect(await getAttachmentText(unread)).toBeNull();
    expect(await listAttachmentTexts()).toEqual([{ attachment_id: read, text: 'Alfa' }]);
  });
});
