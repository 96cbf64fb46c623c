// Pictures put into our PDFs as their own bytes, read back by poppler: a
// JPEG is the very file (pdfimages -j gives it back), each kind of PNG
// shows its colours and its transparency over what lies under it, an
// interlaced one as its plain twin, and the file's cross-reference table
// points at every object after the swap.

import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { jsPDF } from 'jspdf';
import { afterAll, describe, expect, it } from 'vitest';
import type { ExportPicture } from './exportDocument';
import { type PngSpec, pngFile } from './exportFixture';
import { pictureHeader } from './loadExportImages';
import { PdfPictures } from './pdfPictures';

const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-pdf-pictures-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

let count = 0;
const file = (name: string) => path.join(folder, `${(count += 1)}-${name}`);

/** A poppler tool's output; anything it says on stderr (a repaired table, a bad stream) fails the test. */
function poppler(tool: string, ...args: string[]): string {
  const result = spawnSync(tool, args, { encoding: 'utf8' });
  expect(result.stderr, `${tool} complained`).toBe('');
  expect(result.status).toBe(0);
  return result.stdout;
}

const GREEN = [0, 170, 17];
const SQUARE = 100;

/**
 * One page, green where the picture's right half lies, the picture drawn 200 × 200 pt from (50, 50);
 * `ahead`: each picture added before the page is drawn, and drawn by what the add answered.
 */
function pageWith(pictures: Array<[string, ExportPicture]>, repeat = 1, ahead = false): string {
  const pdf = new jsPDF({ unit: 'pt', format: [500, 500], compress: true });
  pdf.setFillColor(GREEN[0], GREEN[1], GREEN[2]);
  pdf.rect(150, 0, 350, 500, 'F');
  const drawn = new PdfPictures(pdf);
  const toDraw = ahead ? pictures.map(([name, picture]): [string, ExportPicture] => [name, drawn.add(name, picture)]) : pictures;
  for (let time = 0; time < repeat; time += 1) {
    for (const [name, picture] of toDraw) drawn.draw(name, picture, 50, 50, 2 * SQUARE, 2 * SQUARE);
  }
  const out = file('page.pdf');
  writeFileSync(out, Buffer.concat(drawn.output()));
  return out;
}

/** The page drawn at one pixel per point: the channels at the middle of the picture's quarter (x, y), a pixel of a 2 × 2 one. */
function shown(pdf: string): (x: number, y: number) => number[] {
  const out = file('render');
  poppler('pdftoppm', '-r', '72', '-singlefile', pdf, out);
  const bytes = readFileSync(`${out}.ppm`);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.toString('latin1', 0, 32))!;
  const width = Number(header[1]);
  return (x, y) => {
    const at = header[0].length + ((50 + SQUARE * y + SQUARE / 2) * width + 50 + SQUARE * x + SQUARE / 2) * 3;
    return [bytes[at], bytes[at + 1], bytes[at + 2]];
  };
}

function expectNear(actual: number[], expected: readonly number[], slack = 3) {
  const off = actual.some((value, index) => Math.abs(value - expected[index]) > slack);
  expect(off ? actual : expected).toEqual(expected);
}

interface ListedImage {
  type: string;
  width: number;
  height: number;
  colour: string;
  bpc: number;
  enc: string;
  object: number;
}
function listed(pdf: string): ListedImage[] {
  return poppler('pdfimages', '-list', pdf)
    .split('\n')
    .slice(2)
    .filter((line) => line.trim())
    .map((line) => {
      const [, , type, width, height, colour, , bpc, enc, , object] = line.trim().split(/\s+/);
      return { type, width: Number(width), height: Number(height), colour, bpc: Number(bpc), enc, object: Number(object) };
    });
}

const png = (spec: PngSpec): ExportPicture => ({ bytes: pngFile(spec), w: spec.rows[0].length, h: spec.rows.length, type: 'PNG' });

describe('JPEG photos', () => {
  // Made by poppler from a page of flat colour, so the files are real encoders' output.
  function jpegFrom(option: '-jpeg' | '-jpegcmyk'): Uint8Array {
    const source = file('source.pdf');
    const pdf = new jsPDF({ orientation: 'landscape', unit: 'pt', format: [40, 30] });
    pdf.setFillColor(30, 60, 200);
    pdf.rect(0, 0, 40, 30, 'F');
    writeFileSync(source, new Uint8Array(pdf.output('arraybuffer')));
    const out = file('photo');
    poppler('pdftoppm', option, '-r', '72', '-singlefile', source, out);
    return new Uint8Array(readFileSync(`${out}.jpg`));
  }

  // Poppler's CMYK goes from and back to RGB without a colour profile, which greys the blue; read with
  // its inks the wrong way round it would come out brown.
  it.each([
    ['colour', '-jpeg', 'rgb', [30, 60, 200]],
    ['CMYK', '-jpegcmyk', 'cmyk', [81, 87, 151]],
  ] as const)('a %s JPEG goes in as the very file, shown in its colours', (_kind, option, colour, rgb) => {
    const bytes = jpegFrom(option);
    const header = pictureHeader(bytes)!;
    expect(header).toEqual({ type: 'JPEG', w: 40, h: 30 });
    const pdf = pageWith([['photo', { ...header, bytes }]]);
    expect(listed(pdf)).toEqual([expect.objectContaining({ type: 'image', width: 40, height: 30, colour, bpc: 8, enc: 'jpeg' })]);
    const out = path.join(folder, `extracted-${count}`);
    poppler('pdfimages', '-j', pdf, out);
    const [extracted] = readdirSync(folder).filter((name) => name.startsWith(`extracted-${count}`));
    expect(Buffer.compare(readFileSync(path.join(folder, extracted)), Buffer.from(bytes))).toBe(0);
    expectNear(shown(pdf)(0, 0), rgb, 12);
  });
});

const RED = [220, 20, 30];
const BLUE = [20, 40, 210];
const WHITE = [255, 255, 255];

describe('PNG pictures', () => {
  // Mostly 2 × 2 pictures; the right half lies over green, so what is transparent there shows green.
  const cases: Array<[string, PngSpec, number[][], Array<Partial<ListedImage>>]> = [
    [
      'RGB with every row filter',
      { colourType: 2, rows: [[RED, BLUE], [WHITE, RED]], filters: [1, 4] },
      [RED, BLUE, WHITE, RED],
      [{ type: 'image', colour: 'rgb', bpc: 8, enc: 'image' }],
    ],
    [
      'RGB of 16 bits a sample',
      { colourType: 2, depth: 16, rows: [[RED.map((v) => v * 257), BLUE.map((v) => v * 257)], [WHITE.map((v) => v * 257), [0, 0, 0]]], filters: [2, 3] },
      [RED, BLUE, WHITE, [0, 0, 0]],
      [{ type: 'image', colour: 'rgb', bpc: 16 }],
    ],
    [
      'RGBA, clear and half clear over green',
      { colourType: 6, rows: [[[...RED, 255], [...BLUE, 0]], [[...WHITE, 255], [...WHITE, 128]]], filters: [4, 3] },
      [RED, GREEN, WHITE, [128, 212, 136]],
      [{ type: 'image', colour: 'rgb', bpc: 8 }, { type: 'smask', colour: 'gray', bpc: 8 }],
    ],
    [
      'RGBA all opaque, kept without a mask',
      { colourType: 6, rows: [[[...RED, 255], [...BLUE, 255]], [[...WHITE, 255], [...RED, 255]]], filters: [1, 2] },
      [RED, BLUE, WHITE, RED],
      [{ type: 'image', colour: 'rgb', bpc: 8 }],
    ],
    [
      'RGBA that packs well, clear on the right',
      {
        colourType: 6,
        rows: Array.from({ length: 40 }, () => Array.from({ length: 40 }, (_, x) => (x < 20 ? [...RED, 255] : [...BLUE, 0]))),
        filters: Array.from({ length: 40 }, (_, y) => y % 5),
      },
      [RED, GREEN, RED, GREEN],
      [{ type: 'image', colour: 'rgb', bpc: 8 }, { type: 'smask', colour: 'gray', bpc: 8 }],
    ],
    [
      'grey and alpha',
      { colourType: 4, rows: [[[40, 255], [40, 0]], [[200, 255], [200, 255]]], filters: [0, 4] },
      [[40, 40, 40], GREEN, [200, 200, 200], [200, 200, 200]],
      [{ type: 'image', colour: 'gray', bpc: 8 }, { type: 'smask', colour: 'gray' }],
    ],
    [
      'palette of 2 bits with a clear entry',
      { colourType: 3, depth: 2, rows: [[[0], [1]], [[2], [1]]], palette: [RED, BLUE, WHITE], transparency: [255, 0] },
      [RED, GREEN, WHITE, GREEN],
      [{ type: 'image', colour: 'index', bpc: 2 }, { type: 'smask', colour: 'gray' }],
    ],
    [
      'palette of 8 bits, opaque',
      { colourType: 3, rows: [[[2], [0]], [[1], [2]]], palette: [RED, BLUE, WHITE], filters: [1, 2] },
      [WHITE, RED, BLUE, WHITE],
      [{ type: 'image', colour: 'index', bpc: 8 }],
    ],
    [
      'RGB with one transparent colour',
      { colourType: 2, rows: [[RED, WHITE], [BLUE, BLUE]], transparency: [0, 255, 0, 255, 0, 255] },
      [RED, GREEN, BLUE, BLUE],
      [{ type: 'image', colour: 'rgb', bpc: 8 }],
    ],
    [
      'interlaced RGBA',
      { colourType: 6, rows: [[[...RED, 255], [...BLUE, 0]], [[...WHITE, 255], [...BLUE, 255]]], interlaced: true },
      [RED, GREEN, WHITE, BLUE],
      [{ type: 'image', colour: 'rgb' }, { type: 'smask', colour: 'gray' }],
    ],
  ];

  it.each(cases)('%s', (_name, spec, colours, images) => {
    const pdf = pageWith([['picture', png(spec)]]);
    const at = shown(pdf);
    expectNear(at(0, 0), colours[0]);
    expectNear(at(1, 0), colours[1]);
    expectNear(at(0, 1), colours[2]);
    expectNear(at(1, 1), colours[3]);
    expect(listed(pdf)).toEqual(images.map((image) => expect.objectContaining({ width: spec.rows[0].length, height: spec.rows.length, ...image })));
  });

  it('a PNG the file cannot read is refused with its reason', () => {
    const bytes = pngFile({ colourType: 2, rows: [[RED]] });
    const cut = bytes.slice(0, 40);
    const pdf = new PdfPictures(new jsPDF({ unit: 'pt' }));
    expect(() => pdf.draw('cut', { type: 'PNG', w: 1, h: 1, bytes: cut }, 0, 0, 10, 10)).toThrow('the PNG file is cut short');
  });
});

describe('interlaced PNGs written by ImageMagick', () => {
  // Each picture once interlaced and once not, from one drawing; the PDF must show both alike.
  const source = file('source.png');
  spawnSync('convert', ['-seed', '7', '-size', '37x23', 'plasma:', source]);

  function written(options: string[], interlace: 'PNG' | 'none'): ExportPicture {
    const out = file(`interlace-${interlace}.png`);
    const result = spawnSync('convert', [source, ...options, '-interlace', interlace, out], { encoding: 'utf8' });
    expect(result.stderr).toBe('');
    const bytes = new Uint8Array(readFileSync(out));
    return { ...pictureHeader(bytes)!, bytes };
  }

  const page = (picture: ExportPicture) => {
    const pdf = new jsPDF({ unit: 'pt', format: [picture.w, picture.h], orientation: 'landscape', compress: true });
    pdf.setFillColor(GREEN[0], GREEN[1], GREEN[2]);
    pdf.rect(0, 0, picture.w, picture.h, 'F');
    const drawn = new PdfPictures(pdf);
    drawn.draw('picture', picture, 0, 0, picture.w, picture.h);
    const out = file('interlaced.pdf');
    writeFileSync(out, Buffer.concat(drawn.output()));
    const render = file('interlaced');
    poppler('pdftoppm', '-r', '72', '-singlefile', out, render);
    return { images: listed(out), pixels: readFileSync(`${render}.ppm`) };
  };

  // The PNG's bit depth and colour type (IHDR bytes 24 and 25) say which kind ImageMagick wrote.
  it.each<[string, string[], number, number]>([
    ['black and white of 1 bit', ['-monochrome', '-define', 'png:bit-depth=1', '-define', 'png:color-type=0'], 1, 0],
    ['grey of 16 bits', ['-colorspace', 'Gray', '-depth', '16', '-define', 'png:color-type=0'], 16, 0],
    ['RGBA of 16 bits', ['-alpha', 'set', '-channel', 'A', '-fx', 'i/w', '+channel', '-depth', '16', '-define', 'png:color-type=6'], 16, 6],
    ['palette of 4 bits with clear entries', ['-alpha', 'set', '-channel', 'A', '-fx', 'i/w>0.5', '+channel', '-colors', '12', '-define', 'png:bit-depth=4', '-define', 'png:color-type=3'], 4, 3],
    ['RGB of 3 × 5, some passes empty', ['-resize', '3x5!', '-depth', '8', '-define', 'png:color-type=2'], 8, 2],
  ])('%s', (_kind, options, depth, colourType) => {
    const interlaced = written(options, 'PNG');
    const plain = written(options, 'none');
    expect([interlaced.bytes[24], interlaced.bytes[25], interlaced.bytes[28]]).toEqual([depth, colourType, 1]);
    expect([plain.bytes[24], plain.bytes[25], plain.bytes[28]]).toEqual([depth, colourType, 0]);
    const [fromInterlaced, fromPlain] = [page(interlaced), page(plain)];
    expect(fromInterlaced.images.map(({ type, colour, bpc }) => [type, colour, bpc])).toEqual(fromPlain.images.map(({ type, colour, bpc }) => [type, colour, bpc]));
    expect(Buffer.compare(fromInterlaced.pixels, fromPlain.pixels)).toBe(0);
  });
});

describe('the finished file', () => {
  const red = png({ colourType: 2, rows: [[RED, RED], [RED, RED]] });
  const clear = png({ colourType: 6, rows: [[[...BLUE, 0], [...BLUE, 90]], [[...BLUE, 255], [...BLUE, 255]]] });

  it('keeps one object per picture however often it is drawn, with every offset on its object', () => {
    const pdf = pageWith(
      [
        ['red', red],
        ['clear', clear],
      ],
      3,
    );
    const images = listed(pdf);
    expect(images.map((image) => image.type)).toEqual(['image', 'image', 'smask', 'image', 'image', 'smask', 'image', 'image', 'smask']);
    // A soft mask is listed under the number of the picture it belongs to.
    expect(new Set(images.map((image) => image.object)).size).toBe(2);
    const bytes = readFileSync(pdf);
    const text = bytes.toString('latin1');
    const xref = Number(/startxref\n(\d+)\n%%EOF$/.exec(text)![1]);
    const [, size] = /^xref\n0 (\d+)\n/.exec(text.slice(xref))!;
    const entries = text.slice(xref).split('\n').slice(3, 2 + Number(size));
    entries.forEach((entry, index) => {
      const offset = Number(entry.slice(0, 10));
      if (offset > 0) expect(text.slice(offset, offset + 12)).toMatch(new RegExp(`^${index + 1} 0 obj\\n`));
    });
    expect(text).toMatch(new RegExp(`/Size ${size}\\n`));
    expect(text.match(/\/Subtype \/Image/g)).toHaveLength(3);
    poppler('pdfinfo', pdf);
  });

  const pixels = [[[...RED, 255], [...BLUE, 0]], [[...WHITE, 255], [...BLUE, 255]]];
  const halves = Array.from({ length: 40 }, () => Array.from({ length: 40 }, (_, x) => (x < 20 ? [...RED, 255] : [...BLUE, 0])));
  it.each<[string, PngSpec, number[][]]>([
    ['with alpha', { colourType: 6, rows: pixels }, [RED, GREEN, WHITE, BLUE]],
    ['with alpha that packs well', { colourType: 6, rows: halves, filters: halves.map((_, y) => y % 5) }, [RED, GREEN, RED, GREEN]],
    ['interlaced', { colourType: 6, rows: pixels, interlaced: true }, [RED, GREEN, WHITE, BLUE]],
  ])('takes a PNG %s ahead of its drawing, letting its bytes go once its object holds it', (_kind, spec, colours) => {
    const at = shown(pageWith([['early', png(spec)]], 2, true));
    colours.forEach((colour, index) => expectNear(at(index % 2, index >> 1), colour));
    const drawn = new PdfPictures(new jsPDF({ unit: 'pt' }));
    expect(drawn.add('early', png(spec)).bytes).toHaveLength(0);
  });

  it('writes the plain samples of a PNG with alpha added ahead over its own file, which it was given', () => {
    // Too small to pack again, so its colours go in as plain samples.
    const spec: PngSpec = { colourType: 6, rows: [[[...RED, 255], [...BLUE, 255]], [[...WHITE, 255], [...RED, 255]]] };
    const at = shown(pageWith([['given', png(spec)]], 1, true));
    [RED, BLUE, WHITE, RED].forEach((colour, index) => expectNear(at(index % 2, index >> 1), colour));
    const picture = png(spec);
    const drawn = new PdfPictures(new jsPDF({ unit: 'pt' }));
    drawn.draw('given', drawn.add('given', picture), 0, 0, 10, 10);
    expect(drawn.output().filter((part) => part.buffer === picture.bytes.buffer).map((part) => part.length)).toEqual([12]);
  });

  it('holds a picture that goes in as it is by its own bytes, not a copy of them', () => {
    const pdf = new PdfPictures(new jsPDF({ unit: 'pt' }));
    pdf.draw('red', red, 0, 0, 10, 10);
    pdf.draw('red', red, 20, 0, 10, 10);
    // The fixture's file has two IDAT chunks: both are in the file as views into it.
    expect(pdf.output().filter((part) => part.buffer === red.bytes.buffer)).toHaveLength(2);
  });
});
