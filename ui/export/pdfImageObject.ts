// A picture as a PDF image object made from its own file: a JPEG goes in
// byte for byte, a PNG's compressed rows go in as they are where the PDF can
// read them (grey, colour, palette), and a PNG with an alpha channel is
// unpacked once into its colours and a soft mask. An interlaced PNG, whose
// rows come in seven passes the PDF cannot read, has them put in order and
// packed again first. Nothing here decodes a photo into a string, and the
// object holds about the file's size.

import { unzlibSync, zlibSync } from 'fflate';
import type { ExportPicture } from './exportDocument';
import { joinBytes } from './joinBytes';
import { jpegFrame } from './loadExportImages';

export interface ImageObject {
  /** The dictionary's entries but /Length (and /SMask, which the writer numbers). */
  dict: string;
  /** The stream's bytes in order, often views into the picture's own file (its IDAT chunks), never joined. */
  stream: readonly Uint8Array[];
  /** The alpha as a grey image, when any pixel is not fully opaque. */
  smask?: ImageObject;
}

const PNG_SIGNATURE_LENGTH = 8;
/** A file packed to less than this share of its colour rows packs again; above it, its rows are stored. */
const PACKS_BELOW = 0.9;
const COLOURS_OF_PNG_TYPE: Record<number, number> = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

interface Png {
  w: number;
  h: number;
  depth: number;
  colourType: number;
  interlaced: boolean;
  palette?: Uint8Array;
  transparency?: Uint8Array;
  /** The IDAT chunks' bodies, which together are one zlib stream. */
  chunks: Uint8Array[];
}

/**
 * Working buffers for unpacking pictures, kept from one picture to the next:
 * an export of many photos allocates them once, not once a photo, and the
 * page's memory does not fill with their garbage before it is collected.
 */
export class Scratch {
  private readonly buffers = new Map<string, Uint8Array>();

  /** A buffer of `size` bytes under `name`; its contents are whatever was left there. */
  get(name: 'joined' | 'rows' | 'alpha', size: number): Uint8Array {
    let buffer = this.buffers.get(name);
    if (!buffer || buffer.length < size) {
      buffer = new Uint8Array(size);
      this.buffers.set(name, buffer);
    }
    return buffer.subarray(0, size);
  }
}

/** The chunks, views into `file`, moved together to its start (they are views of nothing after). */
function gatheredInFile(chunks: readonly Uint8Array[], file: Uint8Array): Uint8Array {
  let size = 0;
  for (const chunk of chunks) {
    const from = chunk.byteOffset - file.byteOffset;
    file.copyWithin(size, from, from + chunk.length);
    size += chunk.length;
  }
  return file.subarray(0, size);
}

/** The picture's `size` bytes of rows as they stand after inflation, each with its filter byte, in scratch; `spare`, its file given up, holds the chunks joined. */
function inflated(png: Png, size: number, scratch: Scratch, spare?: Uint8Array): Uint8Array {
  const packed = png.chunks.reduce((sum, chunk) => sum + chunk.length, 0);
  const data = png.chunks.length === 1 ? png.chunks[0] : spare ? gatheredInFile(png.chunks, spare) : joinBytes(png.chunks, scratch.get('joined', packed));
  const rows = unzlibSync(data, { out: scratch.get('rows', size) });
  if (rows.length < size) throw new Error('the PNG picture is cut short');
  return rows;
}

function u32(bytes: Uint8Array, at: number): number {
  return ((bytes[at] << 24) >>> 0) + (bytes[at + 1] << 16) + (bytes[at + 2] << 8) + bytes[at + 3];
}

function readPng(bytes: Uint8Array): Png {
  const chunks: Uint8Array[] = [];
  let png: Omit<Png, 'chunks'> | undefined;
  let palette: Uint8Array | undefined;
  let transparency: Uint8Array | undefined;
  let at = PNG_SIGNATURE_LENGTH;
  while (at < bytes.length) {
    if (at + 8 > bytes.length) throw new Error('the PNG file is cut short');
    const length = u32(bytes, at);
    const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (body.length !== length) throw new Error('the PNG file is cut short');
    if (type === 'IHDR') {
      png = { w: u32(body, 0), h: u32(body, 4), depth: body[8], colourType: body[9], interlaced: body[12] !== 0 };
    } else if (type === 'PLTE') palette = body;
    else if (type === 'tRNS') transparency = body;
    else if (type === 'IDAT') chunks.push(body);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  if (!png || !(png.colourType in COLOURS_OF_PNG_TYPE) || chunks.length === 0) throw new Error('the PNG file has no picture the PDF can hold');
  if (png.colourType === 3 && !palette) throw new Error('the PNG file has no palette');
  return { ...png, palette, transparency, chunks };
}

function predictor(colours: number, depth: number, w: number): string {
  return `/DecodeParms << /Predictor 15 /Colors ${colours} /BitsPerComponent ${depth} /Columns ${w} >>`;
}

function imageDict(w: number, h: number, colourSpace: string, depth: number, rest = ''): string {
  return `/Type /XObject /Subtype /Image /Width ${w} /Height ${h} /ColorSpace ${colourSpace} /BitsPerComponent ${depth}${rest}`;
}

function hex(bytes: Uint8Array): string {
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

function paeth(a: number, b: number, c: number): number {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/** Undoes the rows' filters in place; each row keeps its filter byte in front. */
function unfilter(raw: Uint8Array, rowBytes: number, bpp: number, h: number): void {
  const stride = rowBytes + 1;
  // One loop per filter: a photo has millions of bytes, and a test per byte costs a third of the time.
  for (let y = 0; y < h; y += 1) {
    const row = y * stride + 1;
    const up = row - stride;
    const filter = raw[row - 1];
    if (filter === 0) continue;
    if (filter === 1) {
      for (let i = bpp; i < rowBytes; i += 1) raw[row + i] = (raw[row + i] + raw[row + i - bpp]) & 0xff;
    } else if (filter === 2) {
      if (y > 0) for (let i = 0; i < rowBytes; i += 1) raw[row + i] = (raw[row + i] + raw[up + i]) & 0xff;
    } else if (filter === 3) {
      for (let i = 0; i < rowBytes; i += 1) {
        const a = i >= bpp ? raw[row + i - bpp] : 0;
        const b = y > 0 ? raw[up + i] : 0;
        raw[row + i] = (raw[row + i] + ((a + b) >> 1)) & 0xff;
      }
    } else if (filter === 4) {
      for (let i = 0; i < rowBytes; i += 1) {
        const a = i >= bpp ? raw[row + i - bpp] : 0;
        const b = y > 0 ? raw[up + i] : 0;
        const c = y > 0 && i >= bpp ? raw[up + i - bpp] : 0;
        raw[row + i] = (raw[row + i] + paeth(a, b, c)) & 0xff;
      }
    } else {
      throw new Error('the PNG picture has an unknown row filter');
    }
  }
}

/** Where each of the seven passes of an interlaced PNG starts and how far its pixels lie apart: x, y, across, down. */
const ADAM7 = [
  [0, 0, 8, 8],
  [4, 0, 8, 8],
  [0, 4, 4, 8],
  [2, 0, 4, 4],
  [0, 2, 2, 4],
  [1, 0, 2, 2],
  [0, 1, 1, 2],
] as const;

/**
 * The interlaced picture as the same pixels row after row, every row
 * unfiltered, packed again as one chunk. The file itself is left as it is:
 * its palette and transparency are still read from it.
 */
function deinterlaced(png: Png, scratch: Scratch): Png {
  const { w, h, depth, colourType } = png;
  const bits = COLOURS_OF_PNG_TYPE[colourType] * depth;
  const pixelBytes = bits >> 3;
  const mask = (1 << depth) - 1;
  const rowBytes = Math.ceil((w * bits) / 8);
  const passes = ADAM7.map(([x0, y0, dx, dy]) => {
    const pw = w > x0 ? Math.ceil((w - x0) / dx) : 0;
    const ph = h > y0 ? Math.ceil((h - y0) / dy) : 0;
    // A pass without pixels has no rows at all, not even their filter bytes.
    return { x0, y0, dx, dy, pw, ph, passRow: Math.ceil((pw * bits) / 8), size: pw > 0 && ph > 0 ? (Math.ceil((pw * bits) / 8) + 1) * ph : 0 };
  });
  const raw = inflated(png, passes.reduce((sum, pass) => sum + pass.size, 0), scratch);
  const rows = new Uint8Array((rowBytes + 1) * h);
  let at = 0;
  for (const { x0, y0, dx, dy, pw, ph, passRow, size } of passes) {
    if (size === 0) continue;
    const pass = raw.subarray(at, at + size);
    at += size;
    unfilter(pass, passRow, Math.max(1, pixelBytes), ph);
    for (let y = 0; y < ph; y += 1) {
      const from = y * (passRow + 1) + 1;
      const to = (y0 + y * dy) * (rowBytes + 1) + 1;
      for (let x = 0, tx = x0; x < pw; x += 1, tx += dx) {
        if (pixelBytes > 0) {
          for (let k = 0; k < pixelBytes; k += 1) rows[to + tx * pixelBytes + k] = pass[from + x * pixelBytes + k];
        } else {
          const value = (pass[from + ((x * bits) >> 3)] >> (8 - bits - ((x * bits) & 7))) & mask;
          rows[to + ((tx * bits) >> 3)] |= value << (8 - bits - ((tx * bits) & 7));
        }
      }
    }
  }
  return { ...png, interlaced: false, chunks: [zlibSync(rows, PACKING)] };
}

/**
 * How pictures are packed: fflate sizes its hash table by the input, 2 MB
 * for a chart's megabyte of rows, thrown away after each picture; 64 kB
 * packs rows within a hundredth of a percent as small.
 */
const PACKING = { level: 6, mem: 4 } as const;

function softMask(alpha: Uint8Array, w: number, h: number): ImageObject {
  return { dict: imageDict(w, h, '/DeviceGray', 8, ' /Filter /FlateDecode'), stream: [zlibSync(alpha, PACKING)] };
}

/**
 * Grey or colour with alpha: the colours and the alpha apart, the colours
 * written over the unpacked rows as they are read (each is shorter than its
 * source). Where the file, alpha and all, is about as large as its colour
 * rows alone (noise, grainy photos), packing them again would only cost
 * time and a packer's buffers: they go in as plain samples, copied out
 * once, over `spare` when they fit there. Otherwise each row is filtered
 * again with the filter the file chose for it, so they pack about as well
 * as the file did.
 */
function splitAlpha(png: Png, scratch: Scratch, spare?: Uint8Array): ImageObject {
  const { w, h, depth } = png;
  const colours = png.colourType === 6 ? 3 : 1;
  const sample = depth / 8;
  const bpp = (colours + 1) * sample;
  const colourBytes = colours * sample;
  const rowBytes = w * colourBytes;
  const packed = png.chunks.reduce((sum, chunk) => sum + chunk.length, 0);
  const repack = packed < PACKS_BELOW * (rowBytes + 1) * h;
  const raw = inflated(png, (w * bpp + 1) * h, scratch, spare);
  unfilter(raw, w * bpp, bpp, h);
  const alpha = scratch.get('alpha', w * h);
  let previous = new Uint8Array(rowBytes);
  let current = new Uint8Array(rowBytes);
  let opaque = true;
  for (let y = 0; y < h; y += 1) {
    const source = y * (w * bpp + 1);
    const filter = raw[source];
    for (let x = 0, from = source + 1; x < w; x += 1, from += bpp) {
      for (let k = 0; k < colourBytes; k += 1) current[x * colourBytes + k] = raw[from + k];
      // The mask keeps the alpha's high byte: 256 steps of cover are more than a page can show.
      const value = raw[from + colourBytes];
      alpha[y * w + x] = value;
      if (value !== 255) opaque = false;
    }
    if (!repack) {
      raw.set(current, y * rowBytes);
      continue;
    }
    const target = y * (rowBytes + 1);
    raw[target] = filter;
    for (let i = 0; i < rowBytes; i += 1) {
      const a = i >= colourBytes ? current[i - colourBytes] : 0;
      const b = y > 0 ? previous[i] : 0;
      const c = y > 0 && i >= colourBytes ? previous[i - colourBytes] : 0;
      const minus = filter === 1 ? a : filter === 2 ? b : filter === 3 ? (a + b) >> 1 : filter === 4 ? paeth(a, b, c) : 0;
      raw[target + 1 + i] = (current[i] - minus) & 0xff;
    }
    [previous, current] = [current, previous];
  }
  const space = colours === 3 ? '/DeviceRGB' : '/DeviceGray';
  const smask = opaque ? undefined : softMask(alpha, w, h);
  if (!repack) {
    const size = rowBytes * h;
    const samples = spare && spare.length >= size ? spare.subarray(0, size) : new Uint8Array(size);
    samples.set(raw.subarray(0, size));
    return { dict: imageDict(w, h, space, depth), stream: [samples], smask };
  }
  return {
    dict: imageDict(w, h, space, depth, ` /Filter /FlateDecode ${predictor(colours, depth, w)}`),
    stream: [zlibSync(raw.subarray(0, (rowBytes + 1) * h), PACKING)],
    smask,
  };
}

/** A palette picture's alpha from its tRNS entries, one byte per pixel. */
function paletteAlpha(png: Png, transparency: Uint8Array, scratch: Scratch): Uint8Array | undefined {
  const { w, h, depth } = png;
  const rowBytes = Math.ceil((w * depth) / 8);
  const raw = inflated(png, (rowBytes + 1) * h, scratch);
  unfilter(raw, rowBytes, 1, h);
  const alpha = scratch.get('alpha', w * h);
  const mask = (1 << depth) - 1;
  let opaque = true;
  for (let y = 0; y < h; y += 1) {
    const row = y * (rowBytes + 1) + 1;
    for (let x = 0; x < w; x += 1) {
      const bit = x * depth;
      const index = (raw[row + (bit >> 3)] >> (8 - depth - (bit & 7))) & mask;
      const value = index < transparency.length ? transparency[index] : 255;
      alpha[y * w + x] = value;
      if (value !== 255) opaque = false;
    }
  }
  return opaque ? undefined : alpha;
}

function pngObject(png: Png, scratch: Scratch, spare?: Uint8Array): ImageObject {
  const { w, h, depth, colourType } = png;
  if (colourType === 4 || colourType === 6) return splitAlpha(png, scratch, spare);
  const colours = COLOURS_OF_PNG_TYPE[colourType];
  const filter = ` /Filter /FlateDecode ${predictor(colours, depth, w)}`;
  if (colourType === 3) {
    const palette = png.palette!;
    const space = `[/Indexed /DeviceRGB ${palette.length / 3 - 1} <${hex(palette)}>]`;
    const alpha = png.transparency ? paletteAlpha(png, png.transparency, scratch) : undefined;
    return { dict: imageDict(w, h, space, depth, filter), stream: png.chunks, smask: alpha && softMask(alpha, w, h) };
  }
  // Grey or colour with one transparent colour: the PDF's colour-key mask says the same.
  let mask = '';
  if (png.transparency) {
    const samples = Array.from({ length: colours }, (_, k) => (png.transparency![2 * k] << 8) | png.transparency![2 * k + 1]);
    mask = ` /Mask [${samples.map((value) => `${value} ${value}`).join(' ')}]`;
  }
  return { dict: imageDict(w, h, colours === 3 ? '/DeviceRGB' : '/DeviceGray', depth, filter + mask), stream: png.chunks };
}

function jpegObject(bytes: Uint8Array): ImageObject {
  const frame = jpegFrame(bytes);
  if (!frame) throw new Error('the JPEG file has no frame header');
  const space = frame.components === 1 ? '/DeviceGray' : frame.components === 4 ? '/DeviceCMYK' : '/DeviceRGB';
  // Four-component JPEGs come from Adobe's tools with their inks inverted.
  const decode = frame.components === 4 ? ' /Decode [1 0 1 0 1 0 1 0]' : '';
  return { dict: imageDict(frame.w, frame.h, space, 8, ` /Filter /DCTDecode${decode}`), stream: [bytes] };
}

/**
 * The picture's image object; throws with its reason when the file cannot
 * be read. `spendFile`: the caller gives the file's bytes up: a PNG with alpha is
 * unpacked from its chunks gathered in its own file, and colours that go
 * in as plain samples are written over the file, so a photo's file and its
 * samples are not held side by side while the garbage waits to be collected.
 */
export function imageObjectOf(picture: ExportPicture, scratch: Scratch, spendFile = false): ImageObject {
  if (picture.type === 'JPEG') return jpegObject(picture.bytes);
  const png = readPng(picture.bytes);
  return pngObject(png.interlaced ? deinterlaced(png, scratch) : png, scratch, spendFile ? picture.bytes : undefined);
}
