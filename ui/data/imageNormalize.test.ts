// Which photos become JPEG, at what size and under what name, with a stand-in
// encoder (Node has no canvas). Groups: the types chosen; size and name; an
// encoder that gives nothing or fails.

import { describe, expect, it } from 'vitest';
import { jpegName, needsNormalizing, normalizeImage, normalizedSize, UNREADABLE_IMAGE_MESSAGE } from './imageNormalize';

describe('normalizeImage', () => {
  it.each([
    ['foto.HEIC', '', true],
    ['foto', 'image/heif', true],
    ['scan.tif', 'image/tiff', true],
    ['x', 'image/HEIC-sequence', true],
    ['billede.avif', '', true],
    ['foto.png', 'image/png', false],
    ['foto.jpg', 'image/jpeg', false],
    ['rapport.pdf', 'application/pdf', false],
  ])('%s (%s) is converted: %s', (name, type, expected) => {
    expect(needsNormalizing({ name, type })).toBe(expected);
  });

  it.each([
    [4000, 3000, 3000, 2250],
    [1200, 800, 1200, 800],
    [3000, 7001, 1286, 3000],
  ])('a %i × %i picture is drawn at %i × %i', (width, height, w, h) => {
    expect(normalizedSize(width, height)).toEqual({ width: w, height: h });
  });

  it.each([
    ['IMG_0042.HEIC', 'IMG_0042.jpg'],
    ['scan.side.1.tiff', 'scan.side.1.jpg'],
    ['.heic', 'Billede.jpg'],
    ['uden-endelse', 'uden-endelse.jpg'],
  ])('%s is stored as %s', (name, expected) => {
    expect(jpegName(name)).toBe(expected);
  });

  it('returns a JPEG from the encoder, and leaves other files alone', async () => {
    const heic = new File([new Uint8Array(10)], 'IMG_1.heic', { type: 'image/heic' });
    const jpeg = await normalizeImage(heic, async () => new Blob([new Uint8Array(3)], { type: 'image/jpeg' }));
    expect([jpeg.name, jpeg.type, jpeg.size]).toEqual(['IMG_1.jpg', 'image/jpeg', 3]);
    const png = new File([new Uint8Array(2)], 'a.png', { type: 'image/png' });
    expect(await normalizeImage(png, async () => { throw new Error('never called'); })).toBe(png);
  });

  it('keeps the file when the encoder gives nothing, and refuses one the page cannot decode', async () => {
    const tiff = new File([new Uint8Array(10)], 'scan.tiff', { type: 'image/tiff' });
    expect(await normalizeImage(tiff, async () => null)).toBe(tiff);
    await expect(normalizeImage(tiff, async () => { throw new Error('decode failed'); })).rejects.toThrow(UNREADABLE_IMAGE_MESSAGE);
  });
});
