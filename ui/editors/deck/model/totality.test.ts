// Every public function of the deck model over junk: stored decks of any
// shape, wrong types, huge and odd numbers. None may throw, and every deck
// read from junk is one the renderers can draw: finite boxes, valid colours.
import { describe, expect, it } from 'vitest';
import { chartDataToTsv, tsvToChartData } from './chartTsv';
import { deckText, imageIds, parseDeck, serializeDeck, slideTitle } from './deckContent';
import { type Deck, newSlide, THEMES } from './deckFormat';
import { shapeFill, textColor, textLines } from './elementLook';
import { clampBox, freeSpot } from './placement';
import { deleteSlide, duplicateSlide, moveSlide, patchElement } from './slideOps';

const STORED: string[] = [
  '', ' ', 'x', '{', '[]', '{}', 'null', 'true', '0', '"slides"', '1e400',
  '{"slides":null}', '{"slides":"abc"}', '{"slides":[null,1,"x",[],{}]}', '{"slides":[{"elements":null}]}',
  '{"slides":[{"elements":"text"}]}', '{"slides":[{"elements":[null,1,[],{"type":null},{"type":{"toString":1}}]}]}',
  '{"theme":{"toString":"x"},"slides":[{"id":{},"layout":[],"elements":[{"id":[],"type":"text","text":{},"size":[],"color":[]}]}]}',
  '{"slides":[{"elements":[{"type":"text","x":"1e999","y":[1],"w":{},"h":false,"size":1e400,"align":{},"role":null}]}]}',
  '{"slides":[{"elements":[{"type":"chart","chart":{},"data":{"categories":{},"series":[{"values":{}}]}}]}]}',
  '{"slides":[{"elements":[{"type":"chart","data":{"categories":[{}, [], null],"series":[{"name":{},"values":[1e400,"1",{}]}]}}]}]}',
  '{"slides":[{"elements":[{"type":"chart","data":[],"source":"x"}]}]}',
  '{"slides":[{"elements":[{"type":"image","attachment":{},"fit":1}]}]}',
  '{"slides":[{"elements":[{"type":"shape","fill":"#ZZZZZZ","shape":{}}]}]}',
  '{"__proto__":{"slides":[]},"slides":[{"__proto__":{"elements":[1]},"elements":[{"__proto__":{"type":"text"}}]}]}',
  `{"slides":${'['.repeat(5000)}${']'.repeat(5000)}}`,
  `{"slides":[{"elements":[{"type":"text","text":"${'x\\n'.repeat(500000)}"}]}]}`,
];

const JUNK_NUMBERS = [NaN, Infinity, -Infinity, -1, 0.5, 1e308, -0];

function expectDrawable(deck: Deck) {
  expect(deck.slides.length).toBeGreaterThan(0);
  expect(Object.keys(THEMES)).toContain(deck.theme);
  for (const slide of deck.slides) {
    expect(typeof slide.id).toBe('string');
    for (const e of slide.elements) {
      expect([e.x, e.y, e.w, e.h].every(Number.isFinite)).toBe(true);
      expect(Math.min(e.w, e.h)).toBeGreaterThanOrEqual(10);
      if (e.type === 'text') expect(typeof e.text === 'string' && e.size >= 8 && e.size <= 400).toBe(true);
      if (e.type === 'text' || e.type === 'shape') {
        const colour = e.type === 'text' ? e.color : e.fill;
        expect(colour === null || /^#[0-9a-fA-F]{6}$/.test(colour)).toBe(true);
      }
    }
  }
}

describe('no model function throws on junk', () => {
  it.each(STORED.map((json, at) => [at, json]))('stored content %d', (_at, json) => {
    const deck = parseDeck(json);
    expectDrawable(deck);
    expect(() => {
      serializeDeck(deck);
      deckText(deck);
      imageIds(deck);
      for (const slide of deck.slides) {
        slideTitle(slide);
        freeSpot(slide.elements);
        for (const e of slide.elements) {
          if (e.type === 'text') textColor(e, THEMES[deck.theme]) && textLines(e);
          if (e.type === 'shape') shapeFill(e, THEMES[deck.theme]);
          if (e.type === 'chart') tsvToChartData(chartDataToTsv(e.data));
          patchElement(deck, slide.id, e.id, { x: 1 });
        }
      }
    }).not.toThrow();
  });

  it.each([undefined, null, 42, {}, [], true])('reads %j as a new deck', (junk) => {
    expect(parseDeck(junk).slides.map((slide) => slide.layout)).toEqual(['title']);
  });

  it.each(JUNK_NUMBERS)('takes %d as an index, a box and a coordinate', (n) => {
    const deck: Deck = { v: 1, theme: 'light', slides: [newSlide('two'), newSlide('title')] };
    expect(() => {
      moveSlide(deck, n, 0);
      moveSlide(deck, 0, n);
      duplicateSlide(deck, n);
      deleteSlide(deck, n);
    }).not.toThrow();
    const box = clampBox({ x: n, y: n, w: n, h: n });
    expect([box.x, box.y, box.w, box.h].every(Number.isFinite)).toBe(true);
  });

  it.each(['\t', '\n\n', '\t\t\t\n\t', 'a\tb\n\t\t\t\t\t\t\tc', '\r', '\u0000\t\u0000'])('reads tab text %j', (text) => {
    expect(() => chartDataToTsv(tsvToChartData(text))).not.toThrow();
  });
});
