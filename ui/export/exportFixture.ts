// For the writers' tests: one export document with every block kind the
// checks look at, and small real pictures made in memory.

import { deflateSync } from 'node:zlib';
import type { ExportDocument, ExportPicture } from './exportDocument';

/** A valid RGB PNG of the given size, one colour. */
export function pngOf(width: number, height: number): ExportPicture {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes: Uint8Array) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type: string, data: Uint8Array) => {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    out.set(new TextEncoder().encode(type), 4);
    out.set(data, 8);
    view.setUint32(8 + data.length, crc(out.subarray(4, 8 + data.length)));
    return out;
  };
  const header = new Uint8Array(13);
  const headerView = new DataView(header.buffer);
  headerView.setUint32(0, width);
  headerView.setUint32(4, height);
  header.set([8, 2, 0, 0, 0], 8);
  const row = new Uint8Array(1 + width * 3).fill(200);
  row[0] = 0;
  const raw = new Uint8Array(row.length * height);
  for (let y = 0; y < height; y += 1) raw.set(row, y * row.length);
  const parts = [
    new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', new Uint8Array(deflateSync(raw))),
    chunk('IEND', new Uint8Array()),
  ];
  const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return { bytes, w: width, h: height, type: 'PNG' };
}

export const SAMPLE_DOCUMENT: ExportDocument = {
  title: 'Biologi: Celler',
  subtitle: 'Biologi · 31. december 2026',
  blocks: [
    { t: 'h', level: 1, runs: [{ text: 'Cellens opbygning' }] },
    { t: 'p', runs: [{ text: 'x² og x⁵ og a ≈ b ⇒ c 😀' }] },
    { t: 'p', runs: [{ text: 'Som vist ' }, { text: '(Hansen & Larsen, 2020)' }, { text: ' og ' }, { text: 'her', link: 'https://example.org/celler' }] },
    { t: 'code', text: 'const x = 1;\nreturn x;' },
    {
      t: 'table',
      rows: [
        [{ header: true, blocks: [{ t: 'p', runs: [{ text: 'Organel' }] }] }, { header: true, blocks: [{ t: 'p', runs: [{ text: 'Funktion' }] }] }],
        [{ header: false, blocks: [{ t: 'p', runs: [{ text: 'Kerne' }] }] }, { header: false, blocks: [{ t: 'p', runs: [{ text: 'Arvemasse' }] }] }],
      ],
    },
    { t: 'image', attachment: 'gone', alt: 'foto.jpg' },
    { t: 'h', level: 2, runs: [{ text: 'Litteraturliste' }] },
    { t: 'bibliography', entries: [[{ text: 'Hansen, A. & Larsen, B. (2020). ' }, { text: 'Cellen.', italic: true }, { text: ' Gyldendal.' }]] },
  ],
};
