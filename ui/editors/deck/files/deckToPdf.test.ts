// The deck's PDF as poppler reads it (pdfinfo, pdffonts, pdftotext,
// pdfimages, pdftoppm). Groups: pages and fonts; text (size, line
// spacing, alignment, the cut at the box, what the fonts cannot print);
// pictures and charts (clipped cover, centred contain, stored once, a
// missing one left out, a chart's picture over its box).

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import type { ExportPicture } from '../../../export/exportDocument';
import { pngOf } from '../../../export/exportFixture';
import { type Deck, imageElement, type SlideElement, shapeElement, type ThemeId, textElement } from '../model/deckFormat';
import { writeDeckPdf } from './deckToPdf';

const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-deck-pdf-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

function deckOf(slides: SlideElement[][], theme: ThemeId = 'light'): Deck {
  return { v: 1, theme, slides: slides.map((elements, index) => ({ id: `s${index + 1}`, layout: 'blank', elements })) };
}

let count = 0;
function written(deck: Deck, pictures = new Map<string, ExportPicture>(), charts = new Map<string, Uint8Array>()): string {
  count += 1;
  const file = path.join(folder, `deck-${count}.pdf`);
  writeFileSync(file, Buffer.concat(writeDeckPdf(deck, pictures, charts)));
  return file;
}

const run = (tool: string, ...args: string[]) => execFileSync(tool, args, { encoding: 'utf8' });

interface Word {
  text: string;
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}
function words(file: string): Word[] {
  return [...run('pdftotext', '-bbox', file, '-').matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map(
    ([, xMin, yMin, xMax, yMax, text]) => ({ text, xMin: Number(xMin), yMin: Number(yMin), xMax: Number(xMax), yMax: Number(yMax) }),
  );
}

/** The page drawn at one pixel per point: the colour at (x, y) in points. */
function pixels(file: string, page = 1) {
  const out = path.join(folder, `render-${count}`);
  execFileSync('pdftoppm', ['-r', '72', '-f', String(page), '-l', String(page), '-singlefile', file, out]);
  const bytes = readFileSync(`${out}.ppm`);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.toString('latin1', 0, 32))!;
  const width = Number(header[1]);
  return (x: number, y: number) => {
    const at = header[0].length + (Math.floor(y) * width + Math.floor(x)) * 3;
    return colour([bytes[at], bytes[at + 1], bytes[at + 2]]);
  };
}

/** A drawn colour by its name, or its channels: the PDF keeps colours to two decimals of 1. */
function colour(rgb: number[]): string | number[] {
  const near = Object.entries(COLOURS).find(([, known]) => known.every((value, index) => Math.abs(value - rgb[index]) <= 2));
  return near ? near[0] : rgb;
}

const COLOURS: Record<string, number[]> = {
  grey: [200, 200, 200],
  dark: [0x1c, 0x1d, 0x22],
  accent: [0x68, 0xbf, 0xee],
  green: [0x00, 0xaa, 0x11],
};


describe('pages and fonts', () => {
  it('gives one 960 × 540 pt page per slide', () => {
    const file = written(deckOf([[textElement({ x: 0, y: 0, w: 800, h: 100 }, { text: 'En' })], [], [shapeElement({ x: 0, y: 0, w: 100, h: 100 })]]));
    const info = run('pdfinfo', '-f', '1', '-l', '3', file);
    expect(info).toMatch(/^Pages:\s+3$/m);
    expect(info.match(/^Page\s+\d size:\s+960 x 540 pts$/gm)).toHaveLength(3);
  });

  it.each([
    ['light', { bold: false, italic: false }, 'Helvetica'],
    ['light', { bold: true, italic: true }, 'Helvetica-BoldOblique'],
    ['paper', { bold: false, italic: false }, 'Times-Roman'],
    ['paper', { bold: true, italic: false }, 'Times-Bold'],
  ] as const)('a %s theme text %j is set in %s', (theme, look, font) => {
    const file = written(deckOf([[textElement({ x: 0, y: 0, w: 800, h: 100 }, { text: 'Ord', ...look })]], theme));
    expect(run('pdffonts', file).split('\n').slice(2).filter(Boolean).map((row) => row.split(/\s+/)[0])).toEqual([font]);
  });

  it('fills the page with the theme background and draws shapes in their fill', () => {
    const shapes = [shapeElement({ x: 100, y: 100, w: 200, h: 200 }), { ...shapeElement({ x: 400, y: 100, w: 200, h: 100 }, 'ellipse'), fill: '#00AA11' }];
    const at = pixels(written(deckOf([shapes], 'dark')));
    expect(at(900, 500)).toBe('dark');
    expect(at(100, 100)).toBe('accent');
    expect(at(250, 75)).toBe('green');
    // The ellipse's bounding corner stays background.
    expect(at(202, 52)).toBe('dark');
  });
});

describe('text', () => {
  it('sets a size-40 text at 20 pt, lines 25 pt apart, from the box top', () => {
    const file = written(deckOf([[textElement({ x: 200, y: 100, w: 1000, h: 400 }, { text: 'Første\nAnden' })]]));
    const [first, second] = words(file);
    expect(first.text).toBe('Første');
    // Helvetica's glyph box is 0.925 of the size: 18.5 pt tall at 20 pt.
    expect(first.yMax - first.yMin).toBeCloseTo(18.5, 1);
    expect(second.yMin - first.yMin).toBeCloseTo(25, 1);
    expect(first.xMin).toBeCloseTo(100, 1);
    // The line's top is the box's top (50 pt) plus half the leading (2.5 pt); the glyphs start just below it.
    expect(first.yMin).toBeGreaterThan(52.5);
    expect(first.yMin).toBeLessThan(56);
  });

  it.each([
    ['left', 'xMin', 100],
    ['center', 'middle', 350],
    ['right', 'xMax', 600],
  ] as const)('aligns %s text by its box', (align, edge, expected) => {
    const [word] = words(written(deckOf([[textElement({ x: 200, y: 100, w: 1000, h: 200 }, { text: 'Midt', align })]])));
    expect(edge === 'middle' ? (word.xMin + word.xMax) / 2 : word[edge]).toBeCloseTo(expected, 0);
  });

  it.each([
    // 100 px = 50 pt holds two lines of 25 pt; the third would end 21.5 pt below.
    ['a box for two lines', 100, ['En', 'To']],
    ['a box with room for two and a half', 125, ['En', 'To']],
    ['a box for three, within the 1 pt slack', 146, ['En', 'To', 'Tre']],
  ])('cuts the text after the last whole line: %s', (_name, h, expected) => {
    const file = written(deckOf([[textElement({ x: 0, y: 0, w: 1000, h }, { text: 'En\nTo\nTre\nFire' })]]));
    expect(words(file).map((word) => word.text)).toEqual(expected);
  });

  it('wraps a long line at the box and keeps an empty line as a line', () => {
    const text = 'Planter laver sukker af lys vand og kuldioxid\n\nSlut';
    const found = words(written(deckOf([[textElement({ x: 0, y: 0, w: 600, h: 800 }, { text })]])));
    const rows = [...new Set(found.map((word) => Math.round(word.yMin)))];
    expect(found.every((word) => word.xMax <= 300.5)).toBe(true);
    const slut = found.find((word) => word.text === 'Slut')!;
    // The wrapped line, the empty line, then Slut: Slut sits one empty line below the last wrapped row.
    expect(Math.round(slut.yMin) - rows[rows.length - 2]).toBe(50);
  });

  it('prints bullets and stands in for what the fonts cannot show', () => {
    const element = textElement({ x: 0, y: 0, w: 1800, h: 400 }, { text: 'x⁴ og x² og √2 · π\na − b ≤ c 😀', bullets: true });
    const text = run('pdftotext', written(deckOf([[element]])), '-');
    expect(text).toContain('• x^4 og x² og sqrt 2 · pi');
    expect(text).toContain('• a - b <= c ?');
  });
});

describe('pictures and charts', () => {
  // A 400 × 100 picture in a 400 × 400 px box at (200, 200) px, that is (100, 100) pt and 200 pt wide.
  const wide = () => new Map([['p', pngOf(400, 100)]]);
  const framed = (fit: 'cover' | 'contain') => ({ ...imageElement({ x: 200, y: 200, w: 400, h: 400 }, 'p'), fit });

  it('clips a cover picture to its box', () => {
    const at = pixels(written(deckOf([[framed('cover')]], 'dark'), wide()));
    expect(at(110, 110)).toBe('grey');
    expect(at(290, 290)).toBe('grey');
    // Scaled to 800 × 200 pt, the picture would reach 300 pt either side of the box.
    expect(at(90, 200)).toBe('dark');
    expect(at(310, 200)).toBe('dark');
  });

  it('centres a contain picture with empty bands', () => {
    const at = pixels(written(deckOf([[framed('contain')]], 'dark'), wide()));
    expect(at(200, 200)).toBe('grey');
    expect(at(200, 160)).toBe('dark');
    expect(at(200, 240)).toBe('dark');
  });

  it('stores a logo shown on 30 slides once', () => {
    const pictures = new Map([['logo', pngOf(300, 150)]]);
    const logo = imageElement({ x: 1700, y: 40, w: 160, h: 80 }, 'logo');
    const file = written(deckOf(Array.from({ length: 30 }, () => [logo])), pictures);
    const rows = run('pdfimages', '-list', file).split('\n').slice(2).filter(Boolean);
    expect(rows).toHaveLength(30);
    expect(new Set(rows.map((row) => row.split(/\s+/).slice(10, 12).join(' '))).size).toBe(1);
    expect(pictures.get('logo')!.bytes.length).toBe(0);
  });

  it('leaves out a picture it was not given and an empty frame', () => {
    const file = written(deckOf([[imageElement({ x: 0, y: 0, w: 200, h: 200 }, 'gone'), imageElement({ x: 0, y: 0, w: 200, h: 200 })]]));
    expect(run('pdfimages', '-list', file).split('\n').slice(2).filter(Boolean)).toEqual([]);
  });

  it('puts a chart\'s picture over its box', () => {
    const png = pngOf(64, 32).bytes;
    const element: SlideElement = { id: 'c1', type: 'chart', x: 400, y: 400, w: 800, h: 400, chart: 'column', title: '', data: { categories: [], series: [] }, source: null };
    const at = pixels(written(deckOf([[element]], 'dark'), new Map(), new Map([['c1', png]])));
    expect(at(205, 205)).toBe('grey');
    expect(at(595, 395)).toBe('grey');
    expect(at(195, 300)).toBe('dark');
  });
});
