// The one reader of zip entries. Groups: entries of real archives (deflated,
// stored, folders, missing names) and the archive rebuilt for readers that
// open it themselves; archives refused by their directory; entries that lie
// about their size, stopped at the size they declare; archives read in
// pieces, where only the bytes produced count.

import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { zipBomb } from './testZipBomb';
import { boundedArchive, openZipEntries, openZipSource, ZipArchiveTooLarge, ZipEntryTooLarge, type ZipSource } from './zipEntries';

async function realZip(): Promise<Uint8Array> {
  const zip = new JSZip();
  zip.folder('word');
  zip.file('word/document.xml', '<w:t>Første afsnit</w:t>'.repeat(50), { compression: 'DEFLATE' });
  zip.file('mimetype', 'application/vnd.oasis.opendocument.text', { compression: 'STORE' });
  zip.file('tom.txt', '', { compression: 'DEFLATE' });
  return zip.generateAsync({ type: 'uint8array' });
}

/** The archive with one little-endian field changed. */
function patched(bytes: Uint8Array, at: number, value: number, width: 2 | 4): Uint8Array {
  const copy = bytes.slice();
  const view = new DataView(copy.buffer);
  if (width === 2) view.setUint16(at, value, true);
  else view.setUint32(at, value, true);
  return copy;
}

// In a zipBomb archive of one entry named `a.xml`: the local header at 0, the directory entry after the data.
const directoryOf = (bomb: Uint8Array) => bomb.length - 22 - 46 - 'a.xml'.length;

describe('entries of real archives', () => {
  it('lists names and reads deflated, stored and empty entries; a missing name is null', async () => {
    const zip = openZipEntries(await realZip());
    expect(zip.names).toEqual(['word/', 'word/document.xml', 'mimetype', 'tom.txt']);
    expect(zip.text('word/document.xml')).toBe('<w:t>Første afsnit</w:t>'.repeat(50));
    expect(zip.text('mimetype')).toBe('application/vnd.oasis.opendocument.text');
    expect(zip.bytes('tom.txt')).toEqual(new Uint8Array());
    expect(zip.text('word/styles.xml')).toBeNull();
  });

  it('reads an entry that inflates to 2 MiB, as it declares', () => {
    const data = openZipEntries(zipBomb('a.xml', 2)).bytes('a.xml');
    expect(data?.length).toBe(2 << 20);
    expect(data?.every((byte) => byte === 0)).toBe(true);
  });

  it('rebuilds the archive with the same files, stored, for a reader that opens it itself', async () => {
    const rebuilt = await JSZip.loadAsync(await boundedArchive(await realZip()));
    expect(Object.keys(rebuilt.files).filter((name) => !rebuilt.files[name].dir).sort()).toEqual([
      'mimetype',
      'tom.txt',
      'word/document.xml',
    ]);
    expect(await rebuilt.file('word/document.xml')?.async('string')).toBe('<w:t>Første afsnit</w:t>'.repeat(50));
    // Stored entries: their compressed size is their size.
    const view = new DataView(new Uint8Array(await boundedArchive(zipBomb('a.xml', 2))).buffer);
    expect(view.getUint16(8, true)).toBe(0);
    expect(view.getUint32(18, true)).toBe(2 << 20);
  });
});

describe('refused by the directory', () => {
  it.each<[string, () => Uint8Array | Promise<Uint8Array>, RegExp]>([
    ['not an archive', () => new TextEncoder().encode('PK\u0003\u0004 ikke et arkiv'), /ingen mappe/],
    ['entries declaring a gigabyte', () => zipBomb('a.xml', 1024), /pakker ud til mere end 256 MB/],
    ['an entry in the 64-bit format', () => patched(zipBomb('a.xml', 1), directoryOf(zipBomb('a.xml', 1)) + 24, 0xffffffff, 4), /for stort/],
    ['a directory pointing beyond the file', () => patched(zipBomb('a.xml', 1), zipBomb('a.xml', 1).length - 22 + 16, 0x7fffffff, 4), /ødelagt mappe/],
  ])('%s', async (_case, bytes, message) => {
    const archive = await bytes();
    expect(() => openZipEntries(archive)).toThrow(message);
  });
});

describe('entries that lie or are damaged', () => {
  it('stops an entry that declares 1,000 bytes and holds 3 GiB at what it declares', () => {
    const zip = openZipEntries(zipBomb('a.xml', 3072, 1000));
    expect(() => zip.bytes('a.xml')).toThrow('Ikke et læsbart zip-arkiv: a.xml pakker ud til mere end de 1000 byte, den angiver');
  });

  it.each<[string, (bomb: Uint8Array) => Uint8Array, RegExp]>([
    ['holds less than it declares', () => zipBomb('a.xml', 1, 2 << 20), /kortere end den angiver/],
    ['is cut off', (bomb) => patched(bomb, directoryOf(bomb) + 20, bomb.length, 4), /afkortet/],
    ['is encrypted', (bomb) => patched(bomb, directoryOf(bomb) + 8, 1, 2), /krypteret/],
    ['uses an unknown method', (bomb) => patched(bomb, directoryOf(bomb) + 10, 12, 2), /ukendt måde/],
    ['is stored with a size other than its data', (bomb) => patched(bomb, directoryOf(bomb) + 10, 0, 2), /forkert størrelse/],
    ['has deflate data that is not', (bomb) => patched(bomb, 35, 0xffffffff, 4), /kan ikke pakkes ud/],
  ])('an entry that %s fails', (_case, damage, message) => {
    const zip = openZipEntries(damage(zipBomb('a.xml', 1)));
    expect(() => zip.bytes('a.xml')).toThrow(message);
  });

  it('the rebuilt archive fails for a lying entry', async () => {
    await expect(boundedArchive(zipBomb('a.xml', 3072, 1000))).rejects.toThrow(/pakker ud til mere end de 1000 byte/);
  });
});

describe('archives read in pieces', () => {
  /** The archive as a source that keeps the longest piece it was asked for. */
  function pieces(bytes: Uint8Array): ZipSource & { longest: number } {
    const source = {
      size: bytes.length,
      longest: 0,
      read: async (offset: number, length: number) => {
        source.longest = Math.max(source.longest, length);
        return bytes.slice(offset, offset + length);
      },
    };
    return source;
  }
  const names = (raw: Uint8Array) => new TextDecoder().decode(raw);

  it('reads an entry that lies about its size up to the caller\'s limit, never the archive whole', async () => {
    const bomb = pieces(zipBomb('a.xml', 64, 1000));
    const [entry] = await openZipSource(bomb, { maxEntries: 10, maxProduced: 1 << 30 }, names);
    expect([entry.name, entry.size, entry.directory]).toEqual(['a.xml', 1000, false]);
    await expect(entry.bytes(3 << 20)).rejects.toBeInstanceOf(ZipEntryTooLarge);
    const [honest] = await openZipSource(pieces(zipBomb('a.xml', 2)), { maxEntries: 10, maxProduced: 1 << 30 }, names);
    expect((await honest.bytes(3 << 20)).length).toBe(2 << 20);
    expect(bomb.longest).toBeLessThanOrEqual(1 << 20);
  });

  it('stops once the entries together produce more than the archive may', async () => {
    const zip = await realZip();
    const [, document, mimetype] = await openZipSource(pieces(zip), { maxEntries: 10, maxProduced: 1260 }, names);
    expect((await document.bytes(1 << 20)).length).toBe(1250);
    await expect(mimetype.bytes(1 << 20)).rejects.toBeInstanceOf(ZipArchiveTooLarge);
  });

  it('refuses more entries than its limit', async () => {
    await expect(openZipSource(pieces(await realZip()), { maxEntries: 3, maxProduced: 1 << 30 }, names)).rejects.toThrow(/for mange filer/);
  });
});
