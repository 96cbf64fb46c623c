// Properties of the deck reader over generated stored decks: every field
// present, missing, of the wrong type or out of range. The reader never
// throws, what it reads is drawable, and it is a fixed point: the stored form
// of a read deck reads back as the same deck, with the same search text.
// Fixed seed, so a failure is the same on every run.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { chartDataToTsv, tsvToChartData } from './chartTsv';
import { deckText, imageIds, parseDeck, serializeDeck } from './deckContent';
import { THEMES } from './deckFormat';
import { textLines } from './elementLook';

const RUNS = { seed: 20270103, numRuns: 200 };

const junk = fc.oneof(fc.constant(null), fc.boolean(), fc.string({ maxLength: 4 }), fc.constant([]), fc.constant({}));
const coordinate = fc.oneof(fc.double(), fc.integer({ min: -3000, max: 3000 }), fc.constantFrom(1e300, -1e300, 5, 0), junk);
const colour = fc.oneof(fc.constantFrom('#1A2B3C', '#ffffff', '#FFF', 'red', '#12345G', '#1234567'), junk);
const ELEMENT_TYPES = ['text', 'image', 'shape', 'chart', 'video'];

const element = fc.record(
  {
    id: fc.oneof(fc.constantFrom('e1', 'e2'), junk),
    type: fc.oneof(fc.constantFrom(...ELEMENT_TYPES), junk),
    x: coordinate,
    y: coordinate,
    w: coordinate,
    h: coordinate,
    text: fc.oneof(fc.string({ maxLength: 20 }), junk),
    size: coordinate,
    color: colour,
    fill: colour,
    align: fc.oneof(fc.constantFrom('left', 'center', 'right', 'justify'), junk),
    role: fc.oneof(fc.constantFrom('title', 'body'), junk),
    attachment: fc.oneof(fc.constantFrom('a1', 'a2'), junk),
    fit: fc.oneof(fc.constantFrom('contain', 'cover'), junk),
    shape: fc.oneof(fc.constantFrom('rect', 'ellipse', 'star'), junk),
    chart: fc.oneof(fc.constantFrom('column', 'bar', 'line', 'pie', 'scatter', 'area'), junk),
    data: fc.oneof(
      fc.record({
        categories: fc.oneof(fc.array(fc.oneof(fc.string({ maxLength: 3 }), junk), { maxLength: 4 }), junk),
        series: fc.oneof(fc.array(fc.record({ name: fc.oneof(fc.string({ maxLength: 3 }), junk), values: fc.oneof(fc.array(coordinate, { maxLength: 4 }), junk) }), { maxLength: 3 }), junk),
      }),
      junk,
    ),
  },
  { requiredKeys: [] },
);

const slide = fc.record(
  {
    id: fc.oneof(fc.constantFrom('s1', 's2'), junk),
    layout: fc.oneof(fc.constantFrom('title', 'content', 'two', 'imageText', 'section', 'blank', 'grid'), junk),
    elements: fc.oneof(fc.array(fc.oneof(element, junk), { maxLength: 5 }), junk),
    background: colour,
  },
  { requiredKeys: [] },
);

const storedDeck = fc.oneof(
  fc.record(
    {
      theme: fc.oneof(fc.constantFrom('light', 'dark', 'paper', 'ocean', 'neon'), junk),
      font: fc.oneof(fc.constantFrom('sans', 'serif', 'mono'), junk),
      slides: fc.oneof(fc.array(fc.oneof(slide, junk), { maxLength: 4 }), junk),
    },
    { requiredKeys: [] },
  ),
  fc.jsonValue(),
);

describe('reading generated stored decks', () => {
  it('never throws and reads a drawable deck', () => {
    fc.assert(
      fc.property(storedDeck, (stored) => {
        const deck = parseDeck(JSON.stringify(stored));
        expect(deck.slides.length).toBeGreaterThan(0);
        expect(Object.keys(THEMES)).toContain(deck.theme);
        for (const s of deck.slides) {
          for (const e of s.elements) {
            expect([e.x, e.y, e.w, e.h].every(Number.isFinite)).toBe(true);
            expect(Math.min(e.w, e.h)).toBeGreaterThanOrEqual(10);
            if (e.type === 'text') textLines(e);
            if (e.type === 'chart') tsvToChartData(chartDataToTsv(e.data));
          }
        }
        imageIds(deck);
      }),
      RUNS,
    );
  });

  it('reads its own stored form back as the same deck', () => {
    fc.assert(
      fc.property(storedDeck, (stored) => {
        const deck = parseDeck(JSON.stringify(stored));
        const written = serializeDeck(deck);
        const again = parseDeck(written.json);
        expect(again).toEqual(deck);
        expect(written.text).toBe(deckText(again));
      }),
      RUNS,
    );
  });
});
