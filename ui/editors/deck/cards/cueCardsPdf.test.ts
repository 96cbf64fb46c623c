// The printed cards as poppler reads them: pages, words and where they sit
// (pdftotext -bbox), the dashed cut lines (pdftoppm's pixels), and the texts
// the standard fonts cannot print.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import type { CueCardRow } from '../../../data/cueCards';
import { UserFacingError } from '../../../data/failures';
import { groupCards } from './cardGroups';
import { cardRow, deckJson } from './cardsFixture';
import { cueCardsPdf } from './cueCardsPdf';

const PAGE_W = 595.28;
const PAGE_H = 841.89;
const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-cuecards-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const titles: Record<string, string> = { p1: 'Klima' };
const deckTitle = (id: string) => titles[id];
const run = (tool: string, ...args: string[]) => execFileSync(tool, args, { encoding: 'utf8' });

function written(cards: CueCardRow[], name: string): string {
  const groups = groupCards(cards, [{ id: 'p1', title: 'Klima', content: deckJson(['s1', 'Intro']) }], []);
  const file = path.join(folder, name);
  writeFileSync(file, cueCardsPdf('Fremlæggelse', groups, deckTitle));
  return file;
}

interface Word {
  page: number;
  text: string;
  x: number;
  y: number;
  bottom: number;
  height: number;
}

/** Every word with its page (from 1) and box in points from the top left. */
function words(file: string): Word[] {
  const html = run('pdftotext', '-bbox', file, '-');
  const found: Word[] = [];
  html.split('<page ').slice(1).forEach((page, index) => {
    for (const [, x, y, , bottom, text] of page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)) {
      const decoded = text.replace(/&amp;/g, '&').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"');
      found.push({ page: index + 1, text: decoded, x: Number(x), y: Number(y), bottom: Number(bottom), height: Number(bottom) - Number(y) });
    }
  });
  return found;
}

/** The quarter a word sits in: 0 top left, 1 top right, 2 bottom left, 3 bottom right. */
const quarterOf = (word: Word) => (word.x >= PAGE_W / 2 ? 1 : 0) + (word.y >= PAGE_H / 2 ? 2 : 0);

describe('nine cards', () => {
  const contents = ['Hej alle', 'Vækst på 2³ år', 'Rødgrød med fløde', 'x⁴ og √2 og π', '• punkt et', 'CO₂ − 5 ≤ 7', 'Tak 🙂', '', 'Sidste kort'];
  const file = written(
    contents.map((content, index) => cardRow(index < 5 ? { deck_id: 'p1', slide_id: 's1', content } : { assignment_id: 'a1', content })),
    'nine.pdf',
  );
  const all = words(file);

  it('fill three A4 pages, four to a page, the last card alone at the top left', () => {
    const info = run('pdfinfo', file);
    expect(info).toMatch(/^Pages:\s+3$/m);
    expect(info).toMatch(/^Page size:\s+595\.28 x 841\.89 pts \(A4\)$/m);
    expect(info).toMatch(/^Title:\s+Talekort — Fremlæggelse$/m);
    const numbers = all.filter((word) => /^\d$/.test(word.text) && word.height > 15).sort((a, b) => a.text.localeCompare(b.text));
    expect(numbers.map((word) => [word.text, word.page, quarterOf(word)])).toEqual([
      ['1', 1, 0], ['2', 1, 1], ['3', 1, 2], ['4', 1, 3],
      ['5', 2, 0], ['6', 2, 1], ['7', 2, 2], ['8', 2, 3],
      ['9', 3, 0],
    ]);
    expect(all.filter((word) => word.page === 3).every((word) => quarterOf(word) === 0)).toBe(true);
  });

  it('print every card’s place and text, Danish letters and the fonts’ superscripts as they are', () => {
    const text = run('pdftotext', '-layout', file, '-').replace(/ +/g, ' ');
    for (const expected of [
      'Klima · Slide 1: Intro', 'Generelt', 'Hej alle', 'Vækst på 2³ år', 'Rødgrød med fløde', 'x^4 og sqrt 2 og pi', '• punkt et',
      'CO? - 5 <= 7', 'Tak ?', '—', 'Sidste kort',
    ]) {
      expect(text).toContain(expected);
    }
  });

  it('draws dashed cut lines along both middles of every page', () => {
    const prefix = path.join(folder, 'page');
    execFileSync('pdftoppm', ['-r', '72', '-gray', file, prefix]);
    for (const page of [1, 2, 3]) {
      const { width, height, pixels } = readPgm(`${prefix}-${page}.pgm`);
      // The darkest of the pixels either side of each middle: the line is thinner than a pixel.
      const at = (x: number, y: number) => pixels[y * width + x];
      const [midX, midY] = [Math.floor(width / 2), Math.floor(height / 2)];
      const column = Array.from({ length: height }, (_, y) => Math.min(at(midX - 1, y), at(midX, y), at(midX + 1, y)));
      const row = Array.from({ length: width }, (_, x) => Math.min(at(x, midY - 1), at(x, midY), at(x, midY + 1)));
      for (const line of [column, row]) {
        const inked = line.filter((value) => value < 250).length / line.length;
        // Dashes: about half the line inked, in grey rather than black.
        expect(inked).toBeGreaterThan(0.3);
        expect(inked).toBeLessThan(0.7);
        expect(Math.min(...line)).toBeGreaterThan(120);
      }
    }
  });
});

describe('the size of a card’s text', () => {
  const long = (words: number) => Array.from({ length: words }, (_, index) => `ord${index}`).join(' ');
  const file = written(
    [cardRow({ assignment_id: 'a1', content: 'Kort' }), cardRow({ assignment_id: 'a1', content: long(160) }), cardRow({ assignment_id: 'a1', content: long(2000) })],
    'sizes.pdf',
  );
  const all = words(file);
  const heightOf = (text: string) => all.find((word) => word.text === text)!.height;
  const number = heightOf('1');

  it('is 15 pt for a short text and smaller for a long one', () => {
    expect(heightOf('Kort') / number).toBeCloseTo(15 / 20, 1);
    const middle = all.filter((word) => word.text === 'ord0')[0].height / number;
    expect(middle).toBeLessThan(15 / 20);
    expect(middle).toBeGreaterThan(8 / 20);
  });

  it('is 8 pt for a text that does not fit, cut with "…" inside its quarter', () => {
    const third = all.filter((word) => quarterOf(word) === 2 && word.text.startsWith('ord'));
    expect(third[0].height / number).toBeCloseTo(8 / 20, 1);
    expect(third.every((word) => word.bottom < PAGE_H - 20)).toBe(true);
    expect(third.at(-1)!.text).toMatch(/…$/);
    expect(third.some((word) => word.text === 'ord1999')).toBe(false);
    // The second card's words stay in the top right quarter too.
    expect(all.filter((word) => word.text.startsWith('ord') && quarterOf(word) === 1).every((word) => word.bottom < PAGE_H / 2)).toBe(true);
  });
});

it('refuses to print no cards, with the reason', () => {
  expect(() => cueCardsPdf('Tom', groupCards([], [], []), deckTitle)).toThrow(new UserFacingError('Der er ingen talekort at udskrive.'));
});

/** A binary grey map from pdftoppm. */
function readPgm(file: string): { width: number; height: number; pixels: Uint8Array } {
  const bytes = readFileSync(file);
  const header = bytes.subarray(0, 40).toString('latin1').match(/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  if (!header) throw new Error(`not a grey map: ${file}`);
  const [whole, width, height] = header;
  return { width: Number(width), height: Number(height), pixels: bytes.subarray(whole.length) };
}
