// The encoding of plain text files and the media type their bytes are shown
// under: UTF-8, Windows-1252 where UTF-8 does not fit, and types left alone;
// the address a stored text file is opened from carries it.

import { describe, expect, it, vi } from 'vitest';
import { attachmentUrl } from './attachmentStore';
import { useMemoryAttachmentStore } from './testAttachments';
import { typeWithCharset } from './textCharset';

const files = useMemoryAttachmentStore();

const utf8 = new TextEncoder().encode('Blåbærgrød på øen');
// "Blåbær" as Windows-1252 writes it: å = E5, æ = E6.
const windows1252 = new Uint8Array([0x42, 0x6c, 0xe5, 0x62, 0xe6, 0x72]);
const ascii = new TextEncoder().encode('plain');

describe('typeWithCharset', () => {
  it.each([
    ['a Danish UTF-8 text', 'text/plain', utf8, 'text/plain;charset=utf-8'],
    ['a Windows-1252 text', 'text/plain', windows1252, 'text/plain;charset=windows-1252'],
    ['plain ASCII', 'text/csv', ascii, 'text/csv;charset=utf-8'],
    ['a text whose type names its charset', 'text/plain; charset=ISO-8859-1', windows1252, 'text/plain; charset=ISO-8859-1'],
    ['a picture', 'image/png', windows1252, 'image/png'],
    ['a PDF', 'application/pdf', utf8, 'application/pdf'],
  ])('gives %s the type %s → %s', (_what, mime, bytes, expected) => {
    expect(typeWithCharset(mime, bytes)).toBe(expected);
  });

});

describe('attachmentUrl', () => {
  it('makes the address of a stored text file with the charset of its bytes', async () => {
    const made: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => (made.push(blob as Blob), `blob:test/${made.length}`));
    files.set('a-noter.txt', windows1252);
    await attachmentUrl('a-noter.txt', 'text/plain');
    expect(made.map((blob) => blob.type)).toEqual(['text/plain;charset=windows-1252']);
  });
});
