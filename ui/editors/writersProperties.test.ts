// Properties of the file writers over stored content of any shape: a sheet
// or a deck read from generated stored JSON (cells of every kind, formats,
// widths, charts and pictures placed anywhere, slides with every element)
// is written as PDF, workbook and PowerPoint without a fault, and each file
// starts as its format does. Few runs with a fixed seed: each writes files.
import JSZip from 'jszip';
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { pngOf } from '../export/exportFixture';
import { writeDeckPdf } from './deck/files/deckToPdf';
import { writeDeckPptx } from './deck/files/deckToPptx';
import { parseDeck } from './deck/model/deckContent';
import { sheetToPdf } from './sheet/files/sheetToPdf';
import { sheetToXlsx } from './sheet/files/sheetToXlsx';
import { parseSheet } from './sheet/sheetContent';

const RUNS = { seed: 20270103, numRuns: 25 };
const PICTURE = pngOf(40, 20);
const pictures = new Map([['foto', PICTURE]]);

const junk = fc.oneof(fc.constant(null), fc.boolean(), fc.string({ maxLength: 4 }), fc.constant([]), fc.constant({}));
const number = fc.oneof(fc.integer({ min: -5000, max: 5000 }), fc.double(), fc.constantFrom(1e9, -1e9, 1e300));
const cell = fc.oneof(fc.constantFrom('=SUM(A1:B3)', '=A1/0', '=HVIS(A1>1;"ja";"nej")', '2,5', '-1e5', "'007", 'SAND', '#REF!', '=B2&" kr"'), fc.string({ maxLength: 8 }), junk);
const format = fc.record({ b: fc.boolean(), i: fc.boolean(), align: fc.constantFrom('left', 'center', 'right', 'x'), fill: fc.constantFrom('#FFEEAA', 'red'), num: fc.constantFrom('number', 'percent', 'currency', 'date', 'x'), dec: fc.oneof(fc.integer({ min: -2, max: 12 }), junk) }, { requiredKeys: [] });
const storedSheet = fc.record(
  {
    rows: fc.array(fc.oneof(fc.array(cell, { maxLength: 5 }), junk), { maxLength: 6 }),
    widths: fc.dictionary(fc.constantFrom('0', '1', '4', '99', 'x'), number),
    fmt: fc.dictionary(fc.constantFrom('0:0', '1:1', '2:3', '5000:2', '99999:0', 'x'), fc.oneof(format, junk)),
    charts: fc.array(fc.record({ id: fc.constantFrom('c1', 'c2'), range: fc.constantFrom('A1:B3', 'A1:ZZZ9', 'B2', 'x'), title: fc.string({ maxLength: 5 }), type: fc.constantFrom('column', 'bar', 'line', 'pie', 'scatter', 'x') }), { maxLength: 2 }),
    images: fc.constantFrom(['foto'], ['foto', 'gone'], []),
    imagePos: fc.dictionary(fc.constantFrom('foto', 'gone'), fc.record({ x: number, y: number, w: number })),
  },
  { requiredKeys: [] },
);
const storedDeck = fc.record({
  theme: fc.constantFrom('light', 'dark', 'paper', 'ocean', 'x'),
  slides: fc.array(
    fc.record({
      layout: fc.constantFrom('title', 'content', 'blank', 'x'),
      elements: fc.array(
        fc.record(
          {
            type: fc.constantFrom('text', 'image', 'shape', 'chart'),
            x: number, y: number, w: number, h: number,
            text: fc.string({ maxLength: 12 }), size: number, bullets: fc.boolean(),
            attachment: fc.constantFrom('foto', 'gone'),
            chart: fc.constantFrom('column', 'bar', 'line', 'pie', 'scatter'),
            data: fc.record({ categories: fc.array(fc.string({ maxLength: 3 }), { maxLength: 3 }), series: fc.array(fc.record({ name: fc.string({ maxLength: 3 }), values: fc.array(fc.oneof(number, fc.constant(null)), { maxLength: 3 }) }), { maxLength: 2 }) }),
          },
          { requiredKeys: ['type'] },
        ),
        { maxLength: 4 },
      ),
    }),
    { maxLength: 3 },
  ),
});

const text = (bytes: Uint8Array, length: number) => new TextDecoder().decode(bytes.subarray(0, length));

describe('the writers over stored content of any shape', () => {
  it('write every sheet as PDF pages and as a workbook that opens as one', async () => {
    await fc.assert(
      fc.asyncProperty(storedSheet, fc.constantFrom('portrait', 'landscape') as fc.Arbitrary<'portrait' | 'landscape'>, async (stored, orientation) => {
        const sheet = parseSheet(JSON.stringify(stored));
        expect(text(Buffer.concat(sheetToPdf(sheet, 'Ark', orientation, pictures, [PICTURE])), 5)).toBe('%PDF-');
        const zip = await JSZip.loadAsync(await sheetToXlsx(sheet, 'Ark', pictures, [{ png: PICTURE.bytes, w: 640, h: 384 }]));
        expect(zip.file('xl/workbook.xml')).not.toBeNull();
      }),
      RUNS,
    );
  });

  it('write every deck as PDF pages and as a presentation that opens as one', async () => {
    await fc.assert(
      fc.asyncProperty(storedDeck, async (stored) => {
        const deck = parseDeck(JSON.stringify(stored));
        expect(text(Buffer.concat(writeDeckPdf(deck, pictures, new Map())), 5)).toBe('%PDF-');
        const zip = await JSZip.loadAsync(Buffer.concat(await writeDeckPptx(deck, 'Oplæg', [], pictures)));
        expect(zip.file('ppt/presentation.xml')).not.toBeNull();
      }),
      RUNS,
    );
  });
});
