// Slide and element changes: the result of each, indexes out of range, and
// the deck passed in left as it was.
import { describe, expect, it } from 'vitest';
import { parseDeck } from './deckContent';
import type { Deck, TextElement } from './deckFormat';
import { deleteSlide, duplicateSlide, type ElementPatch, moveSlide, patchElement } from './slideOps';

const threeSlides = (): Deck =>
  parseDeck(
    JSON.stringify({
      theme: 'paper',
      slides: ['a', 'b', 'c'].map((id) => ({
        id,
        layout: 'content',
        elements: [
          { id: `${id}1`, type: 'text', text: id.toUpperCase(), role: 'title' },
          { id: `${id}2`, type: 'chart', data: { categories: ['x'], series: [{ name: 'S', values: [1] }] } },
        ],
      })),
    }),
  );
const order = (deck: Deck) => deck.slides.map((slide) => slide.id).join('');

describe('moving slides', () => {
  it.each([
    [0, 2, 'bca'],
    [2, 0, 'cab'],
    [1, 2, 'acb'],
    [1, 1, 'abc'],
    [-1, 0, 'abc'],
    [0, 3, 'abc'],
    [0.5, 1, 'abc'],
  ])('from %d to %d gives %s', (from, to, expected) => {
    const deck = threeSlides();
    const moved = moveSlide(deck, from, to);
    expect(order(moved)).toBe(expected);
    expect(order(deck)).toBe('abc');
    if (expected === 'abc') expect(moved).toBe(deck);
  });
});

describe('duplicating slides', () => {
  it('puts a copy with new ids right after the slide, sharing nothing with it', () => {
    const deck = threeSlides();
    const copied = duplicateSlide(deck, 0);
    expect(copied.slides.map((slide) => slide.elements.map((e) => (e.type === 'text' ? e.text : e.type)).join())).toEqual([
      'A,chart',
      'A,chart',
      'B,chart',
      'C,chart',
    ]);
    const [original, copy] = copied.slides;
    expect(copy.layout).toBe('content');
    const ids = copied.slides.flatMap((slide) => [slide.id, ...slide.elements.map((e) => e.id)]);
    expect(new Set(ids).size).toBe(ids.length);
    const chart = copy.elements[1];
    if (chart.type === 'chart') chart.data.series[0].values[0] = 99;
    expect(original.elements[1]).toMatchObject({ data: { series: [{ values: [1] }] } });
    expect(deck.slides).toHaveLength(3);
  });

  it.each([-1, 3, NaN])('leaves the deck as it is for index %d', (index) => {
    const deck = threeSlides();
    expect(duplicateSlide(deck, index)).toBe(deck);
  });
});

describe('deleting slides', () => {
  it('removes the slide', () => {
    const deck = threeSlides();
    expect(order(deleteSlide(deck, 1))).toBe('ac');
    expect(order(deck)).toBe('abc');
  });

  it('leaves one empty blank slide when the only slide goes', () => {
    const deck = parseDeck('');
    const after = deleteSlide(deck, 0);
    expect(after.slides).toHaveLength(1);
    expect(after.slides[0]).toMatchObject({ layout: 'blank', elements: [] });
    expect(after.slides[0].id).not.toBe(deck.slides[0].id);
  });

  it.each([-1, 3])('leaves the deck as it is for index %d', (index) => {
    const deck = threeSlides();
    expect(deleteSlide(deck, index)).toBe(deck);
  });
});

describe('patching elements', () => {
  it("replaces the patch's fields and keeps the element's id and type", () => {
    const deck = threeSlides();
    const patched = patchElement(deck, 'b', 'b1', { text: 'Ny', x: 300, bold: true, id: 'other', type: 'shape' } as ElementPatch);
    expect(patched.slides[1].elements[0]).toMatchObject({ id: 'b1', type: 'text', text: 'Ny', x: 300, bold: true, role: 'title' });
    expect((deck.slides[1].elements[0] as TextElement).text).toBe('B');
    expect(patched.slides[0]).toBe(deck.slides[0]);
    expect(patched.slides[1].elements[1]).toBe(deck.slides[1].elements[1]);
  });

  it.each([
    ['an unknown slide', 'x', 'b1'],
    ['an element of another slide', 'a', 'b1'],
  ])('leaves the deck as it is for %s', (_case, slideId, elementId) => {
    const deck = threeSlides();
    expect(patchElement(deck, slideId, elementId, { x: 1 })).toBe(deck);
  });
});
