// For the writers' tests: one export document with every block kind the
// checks look at, and small real pictures made in memory.

import { deflateSync } from 'node:zlib';
import type { ExportDocument, ExportPicture } from './exportDocument';
import { joinBytes } from './joinBytes';

export interface PngSpec {
  /** PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA. */
  colourType: 0 | 2 | 3 | 4 | 6;
  depth?: 1 | 2 | 4 | 8 | 16;
  /** Rows of pixels, each pixel its samples (a palette index alone for type 3). */
  rows: number[][][];
  /** Each row's filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth); none when left out. */
  filters?: number[];
  palette?: number[][];
  transparency?: number[];
  /** Stored in the seven passes of an interlaced file. */
  interlaced?: boolean;
}

const ADAM7 = [
  [0, 0, 8, 8],
  [4, 0, 8, 8],
  [0, 4, 4, 8],
  [2, 0, 4, 4],
  [0, 2, 2, 4],
  [1, 0, 2, 2],
  [0, 1, 1, 2],
] as const;

function paeth(a: number, b: number, c: number): number {
  const p = a + b - c;
  const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/** A PNG file as an encoder writes it, from its pixels: filtered rows, deflated, in chunks. */
export function pngFile(spec: PngSpec): Uint8Array {
  const depth = spec.depth ?? 8;
  const height = spec.rows.length;
  const width = spec.rows[0].length;
  const channels = spec.rows[0][0].length;
  const bpp = Math.max(1, (channels * depth) / 8);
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
  const packRow = (pixels: number[][]) => {
    const bytes = new Uint8Array(Math.ceil((pixels.length * channels * depth) / 8));
    let bit = 0;
    for (const sample of pixels.flat()) {
      if (depth === 16) bytes.set([sample >> 8, sample & 0xff], bit / 8);
      else if (depth === 8) bytes[bit / 8] = sample;
      else bytes[bit >> 3] |= sample << (8 - depth - (bit & 7));
      bit += depth;
    }
    return bytes;
  };
  const filtered: number[] = [];
  const image = (rows: number[][][]) => {
    let prior: Uint8Array | undefined;
    rows.forEach((pixels, y) => {
      const row = packRow(pixels);
      const filter = spec.filters?.[y] ?? 0;
      filtered.push(filter);
      row.forEach((value, i) => {
        const a = i >= bpp ? row[i - bpp] : 0;
        const b = prior ? prior[i] : 0;
        const c = prior && i >= bpp ? prior[i - bpp] : 0;
        const minus = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
        filtered.push((value - minus) & 0xff);
      });
      prior = row;
    });
  };
  if (spec.interlaced) {
    for (const [x0, y0, dx, dy] of ADAM7) {
      const rows: number[][][] = [];
      for (let y = y0; y < height; y += dy) {
        const row: number[][] = [];
        for (let x = x0; x < width; x += dx) row.push(spec.rows[y][x]);
        if (row.length) rows.push(row);
      }
      image(rows);
    }
  } else {
    image(spec.rows);
  }
  const header = new Uint8Array(13);
  const headerView = new DataView(header.buffer);
  headerView.setUint32(0, width);
  headerView.setUint32(4, height);
  header.set([depth, spec.colourType, 0, 0, spec.interlaced ? 1 : 0], 8);
  // Split in two pictures' chunks, as encoders do with long data.
  const data = new Uint8Array(deflateSync(new Uint8Array(filtered)));
  const half = Math.floor(data.length / 2);
  const parts = [
    new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    ...(spec.palette ? [chunk('PLTE', new Uint8Array(spec.palette.flat()))] : []),
    ...(spec.transparency ? [chunk('tRNS', new Uint8Array(spec.transparency))] : []),
    chunk('IDAT', data.subarray(0, half)),
    chunk('IDAT', data.subarray(half)),
    chunk('IEND', new Uint8Array()),
  ];
  return joinBytes(parts);
}

/** A valid RGB PNG of the given size, one colour. */
export function pngOf(width: number, height: number): ExportPicture {
  const rows = Array.from({ length: height }, () => Array.from({ length: width }, () => [200, 200, 200]));
  return { bytes: pngFile({ colourType: 2, rows }), w: width, h: height, type: 'PNG' };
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
