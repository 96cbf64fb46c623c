// Picture sizes from PNG and JPEG headers (no decoding), a JPEG's EXIF
// orientation, and loading from the store: a gone attachment or unreadable
// file is skipped, never fatal. Drawing pictures needs a page: the desktop
// deck export test turns a photo and draws an SVG.

import { beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment } from '../data/attachments';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { pngOf } from './exportFixture';
import { jpegOrientation, loadExportImages, pictureHeader } from './loadExportImages';

/** A baseline JPEG's first segments: SOI, an APP0 of 16 bytes, then SOF0 with height 300, width 400. */
const JPEG = new Uint8Array([
  0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
  0xff, 0xc0, 0x00, 0x11, 0x08, 0x01, 0x2c, 0x01, 0x90, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01,
]);

describe('pictureHeader', () => {
  it.each([
    ['PNG', pngOf(640, 384).bytes, { type: 'PNG', w: 640, h: 384 }],
    ['JPEG past an APP segment', JPEG, { type: 'JPEG', w: 400, h: 300 }],
    ['WebP is not read here', new TextEncoder().encode('RIFF\u0000\u0000\u0000\u0000WEBPVP8 '), null],
    ['a cut JPEG', JPEG.slice(0, 12), null],
    ['nothing', new Uint8Array(), null],
  ])('%s', (_name, bytes, expected) => {
    expect(pictureHeader(bytes)).toEqual(expected);
  });
});

/** `JPEG` with an APP1 EXIF block after its APP0: one IFD entry, the given tag and value, in either byte order. */
function withExif(tag: number, value: number, order: 'II' | 'MM'): Uint8Array {
  const two = (n: number) => (order === 'MM' ? [n >> 8, n & 0xff] : [n & 0xff, n >> 8]);
  const four = (n: number) => (order === 'MM' ? [0, 0, 0, n] : [n, 0, 0, 0]);
  const tiff = [...[...order].map((c) => c.charCodeAt(0)), ...two(42), ...four(8), ...two(1), ...two(tag), ...two(3), ...four(1), ...two(value), 0, 0, ...four(0)];
  const body = [0x45, 0x78, 0x69, 0x66, 0, 0, ...tiff];
  const app1 = [0xff, 0xe1, ...[(body.length + 2) >> 8, (body.length + 2) & 0xff], ...body];
  return new Uint8Array([...JPEG.slice(0, 20), ...app1, ...JPEG.slice(20)]);
}

describe('jpegOrientation', () => {
  it.each([
    ['turned a quarter, big-endian', withExif(0x0112, 6, 'MM'), 6],
    ['turned the other way, little-endian', withExif(0x0112, 8, 'II'), 8],
    ['upside down', withExif(0x0112, 3, 'II'), 3],
    ['EXIF without the tag', withExif(0x010f, 6, 'MM'), 1],
    ['a value no viewer knows', withExif(0x0112, 9, 'MM'), 1],
    ['no EXIF', JPEG, 1],
    ['EXIF cut off', withExif(0x0112, 6, 'MM').slice(0, 36), 1],
    ['a PNG', pngOf(4, 4).bytes, 1],
  ])('%s', (_name, bytes, expected) => {
    expect(jpegOrientation(bytes)).toBe(expected);
  });
  it('leaves the frame header readable after the EXIF block', () => {
    expect(pictureHeader(withExif(0x0112, 6, 'MM'))).toEqual({ type: 'JPEG', w: 400, h: 300 });
  });
});

describe('loadExportImages', () => {
  useTestDatabase();
  const files = useMemoryAttachmentStore();
  beforeEach(() => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });

  it('loads stored pictures by id and skips what is gone or unreadable', async () => {
    const { subjectId } = await makeTree();
    const png = pngOf(20, 10).bytes as Uint8Array<ArrayBuffer>;
    const stored = await addAttachment('subject', subjectId, new File([png], 'a.png', { type: 'image/png' }));
    const lost = await addAttachment('subject', subjectId, new File([png], 'b.png', { type: 'image/png' }));
    files.delete(lost.storage_path);
    const pictures = await loadExportImages([stored.id, 'no-such-id', lost.id]);
    expect([...pictures.keys()]).toEqual([stored.id]);
    expect(pictures.get(stored.id)).toMatchObject({ type: 'PNG', w: 20, h: 10 });
    expect([...pictures.get(stored.id)!.bytes]).toEqual([...png]);
    expect(console.warn).toHaveBeenCalledWith('Image skipped in export', lost.id, expect.any(Error));
  });
});
