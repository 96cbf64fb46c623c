// Reading stored decks: what starts a new deck, how each field falls back to
// its default, hostile colours, sizes and ids; then the deck's texts for
// search, slide titles and the picture ids.
import { describe, expect, it } from 'vitest';
import { deckText, imageIds, parseDeck, serializeDeck, slideTitle } from './deckContent';
import type { ChartElement, Deck, ShapeElement, SlideElement, TextElement } from './deckFormat';

const deckOf = (slides: unknown[], theme: unknown = 'dark') => JSON.stringify({ v: 1, theme, slides });
/** The single element of a one-slide deck that holds `element`. */
const readOne = (element: Record<string, unknown>) => parseDeck(deckOf([{ id: 's', elements: [element] }])).slides[0].elements[0];

describe('content that is no deck gives a new deck', () => {
  it.each([
    ['empty content', ''],
    ['blanks', '  \n'],
    ['invalid JSON', '{"slides": ['],
    ['an object without slides', '{"theme":"dark","rows":[]}'],
    ['slides that are no list', '{"theme":"dark","slides":{"0":{}}}'],
    ['a list', '[{"elements":[]}]'],
    ['null', 'null'],
  ])('%s', (_case, json) => {
    const deck = parseDeck(json);
    expect(deck.v).toBe(1);
    expect(deck.theme).toBe('light');
    expect(deck.slides).toHaveLength(1);
    expect(deck.slides[0].layout).toBe('title');
    expect(deck.slides[0].elements.map((e) => [e.type, (e as TextElement).role, (e as TextElement).text])).toEqual([
      ['text', 'title', ''],
      ['text', 'body', ''],
    ]);
  });

  it('gives an empty slide list one title slide and keeps the stored theme', () => {
    const deck = parseDeck(deckOf([], 'ocean'));
    expect(deck.theme).toBe('ocean');
    expect(deck.slides.map((slide) => slide.layout)).toEqual(['title']);
  });

  it.each([['grid'], [7], [null]])('reads an unknown theme %j as light', (theme) => {
    expect(parseDeck(deckOf([{ elements: [] }], theme)).theme).toBe('light');
  });
});

describe('slides and elements', () => {
  it('keeps slide ids and known layouts; reads layout grid as blank', () => {
    const deck = parseDeck(deckOf([{ id: 'a', layout: 'two', elements: [] }, { id: 'b', layout: 'grid' }, 'junk']));
    expect(deck.slides.map((slide) => [slide.id, slide.layout, slide.elements])).toEqual([
      ['a', 'two', []],
      ['b', 'blank', []],
      [expect.stringMatching(/^[0-9a-z]{6,}$/), 'blank', []],
    ]);
  });

  it('drops elements of other types, a video among them, and keeps the order of the rest', () => {
    const deck = parseDeck(
      deckOf([{ id: 's', elements: [{ id: '1', type: 'shape' }, { id: '2', type: 'video' }, null, 'x', [], { id: '3' }, { id: '4', type: 'image' }] }]),
    );
    expect(deck.slides[0].elements.map((e) => [e.id, e.type])).toEqual([
      ['1', 'shape'],
      ['4', 'image'],
    ]);
  });

  it('reads each type with its defaults', () => {
    const deck = parseDeck(deckOf([{ id: 's', elements: ['text', 'image', 'shape', 'chart'].map((type) => ({ id: type, type })) }]));
    const box = { x: 0, y: 0, w: 400, h: 200 };
    expect(deck.slides[0].elements).toEqual<SlideElement[]>([
      { id: 'text', type: 'text', ...box, text: '', role: 'body', size: 40, bold: false, italic: false, align: 'left', bullets: false, color: null },
      { id: 'image', type: 'image', ...box, attachment: null, fit: 'contain' },
      { id: 'shape', type: 'shape', ...box, shape: 'rect', fill: null },
      { id: 'chart', type: 'chart', ...box, chart: 'column', title: '', data: { categories: [], series: [] }, source: null },
    ]);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['role heading as body', { type: 'text', role: 'heading' }, { role: 'body' }],
    ['role title', { type: 'text', role: 'title' }, { role: 'title' }],
    ['align justify as left', { type: 'text', align: 'justify' }, { align: 'left' }],
    ['align right', { type: 'text', align: 'right' }, { align: 'right' }],
    ['fit fill as contain', { type: 'image', fit: 'fill' }, { fit: 'contain' }],
    ['fit cover', { type: 'image', fit: 'cover' }, { fit: 'cover' }],
    ['shape triangle as rect', { type: 'shape', shape: 'triangle' }, { shape: 'rect' }],
    ['shape ellipse', { type: 'shape', shape: 'ellipse' }, { shape: 'ellipse' }],
    ['chart area as column', { type: 'chart', chart: 'area' }, { chart: 'column' }],
    ['chart pie', { type: 'chart', chart: 'pie' }, { chart: 'pie' }],
    ['booleans as the truth of the value', { type: 'text', bold: 1, italic: '', bullets: 'ja' }, { bold: true, italic: false, bullets: true }],
    ['a text that is no string as empty', { type: 'text', text: 42 }, { text: '' }],
    ['a chart title that is no string as empty', { type: 'chart', title: ['x'] }, { title: '' }],
    ['an empty attachment id as none', { type: 'image', attachment: '' }, { attachment: null }],
    ['an attachment id that is no text as none', { type: 'image', attachment: 12 }, { attachment: null }],
  ])('reads %s', (_case, stored, expected) => {
    expect(readOne({ id: 'e', ...stored })).toMatchObject(expected);
  });

  it('reads chart data: categories as texts, only finite numbers, sources with both texts', () => {
    const chart = readOne({
      type: 'chart',
      data: { categories: [2024, 'B', null, true], series: [{ name: 'Salg', values: [1, '2', null, 3.5] }, 'junk', { values: 'x' }] },
      source: { noteId: 'n1', range: 'A1:B4' },
    }) as ChartElement;
    expect(chart.data).toEqual({
      categories: ['2024', 'B', '', 'true'],
      series: [
        { name: 'Salg', values: [1, null, null, 3.5] },
        { name: '', values: [] },
      ],
    });
    expect(chart.source).toEqual({ noteId: 'n1', range: 'A1:B4' });
    expect((readOne({ type: 'chart', source: { noteId: 'n1', range: 5 } }) as ChartElement).source).toBeNull();
  });
});

describe('hostile values fall back to what every renderer can draw', () => {
  it.each([
    ['a colour without its hash', 'FF0000', null],
    ['a short colour', '#F00', null],
    ['a colour name', 'red', null],
    ['a colour with alpha', '#FF000080', null],
    ['markup', '#FF0000"><script>', null],
    ['a function', 'rgb(1,2,3)', null],
    ['a number', 0xff0000, null],
    ['an object', { r: 255 }, null],
    ['a valid colour, either case', '#a1B2c3', '#a1B2c3'],
  ])('text colour and shape fill: %s', (_case, colour, expected) => {
    expect((readOne({ type: 'text', color: colour }) as TextElement).color).toBe(expected);
    expect((readOne({ type: 'shape', fill: colour }) as ShapeElement).fill).toBe(expected);
  });

  // JSON's 1e400 reads as Infinity; texts and nulls are no numbers.
  it.each<[string, string, Partial<TextElement>]>([
    ['w 3 as 10', '{"w":3,"h":-50}', { w: 10, h: 10 }],
    ['infinite sizes as the defaults', '{"w":1e400,"h":-1e400}', { w: 400, h: 200 }],
    ['huge sizes held where exports stay finite', '{"w":1e300,"h":123456}', { w: 100000, h: 100000 }],
    ['sizes as texts as the defaults', '{"w":"500","h":null}', { w: 400, h: 200 }],
    ['infinite places as 0', '{"x":1e400,"y":-1e400}', { x: 0, y: 0 }],
    ['huge places held where exports stay finite', '{"x":1e300,"y":-1e300}', { x: 100000, y: -100000 }],
    ['places as texts as 0', '{"x":"12","y":true}', { x: 0, y: 0 }],
    ['negative places kept', '{"x":-300,"y":-20.5}', { x: -300, y: -20.5 }],
    ['font size 2 as 8', '{"size":2}', { size: 8 }],
    ['font size 1000 as 400', '{"size":1000}', { size: 400 }],
    ['font size as a text as 40', '{"size":"96"}', { size: 40 }],
    ['font size infinite as 40', '{"size":-1e400}', { size: 40 }],
  ])('%s', (_case, fields, expected) => {
    const json = `{"slides":[{"elements":[{"type":"text",${fields.slice(1, -1)}}]}]}`;
    expect(parseDeck(json).slides[0].elements[0]).toMatchObject(expected);
  });

  it('gives missing, empty and repeated ids new ones, so no two things share an id', () => {
    const deck = parseDeck(
      deckOf([
        { id: 'same', elements: [{ id: 'same', type: 'shape' }, { id: 'e', type: 'shape' }, { id: 'e', type: 'shape' }, { type: 'shape' }, { id: '', type: 'shape' }] },
        { id: 'same', elements: [{ id: 7, type: 'shape' }] },
      ]),
    );
    const ids = deck.slides.flatMap((slide) => [slide.id, ...slide.elements.map((e) => e.id)]);
    expect(ids[0]).toBe('same');
    expect(ids[2]).toBe('e');
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids.every((id) => typeof id === 'string' && id !== '')).toBe(true);
  });
});

describe('texts of the deck', () => {
  const text = (text: string, role = 'body') => ({ type: 'text', role, text });
  const stored = deckOf([
    { id: 'a', elements: [text('  Klima  ', 'title'), text(' '), { type: 'chart', title: ' CO2 pr. år ' }, text('Punkt 1\nPunkt 2')] },
    { id: 'b', elements: [text('   '), { type: 'chart' }, { type: 'shape' }] },
    { id: 'c', elements: [text('Tak')] },
  ]);

  it('writes the deck as JSON that reads back the same, with its texts', () => {
    const deck = parseDeck(stored);
    const { json, text: searchText } = serializeDeck(deck);
    expect(parseDeck(json)).toEqual(deck);
    expect(searchText).toBe('Klima\nCO2 pr. år\nPunkt 1\nPunkt 2\n\nTak');
  });

  it('leaves out an empty second slide, one blank line between the others', () => {
    expect(deckText(parseDeck(stored))).toBe('Klima\nCO2 pr. år\nPunkt 1\nPunkt 2\n\nTak');
  });

  it.each<[string, unknown[], string]>([
    ['the titled text before an earlier body', [text('Indhold'), text(' Overskrift \nmere', 'title')], 'Overskrift'],
    ['a blank title gives way to the first body with text', [text('  ', 'title'), text(''), text('Første\nAnden')], 'Første'],
    ['no text at all', [{ type: 'shape' }, { type: 'chart', title: 'Diagram' }], ''],
    ['a text whose first line is blank', [text('\nAnden linje', 'title')], ''],
  ])('names a slide by %s', (_case, elements, expected) => {
    expect(slideTitle(parseDeck(deckOf([{ elements }])).slides[0])).toBe(expected);
  });

  it('lists each picture once, in slide order, leaving out empty frames', () => {
    const image = (attachment: string | null) => ({ type: 'image', attachment });
    const deck: Deck = parseDeck(deckOf([{ elements: [image('b'), image(null), image('a')] }, { elements: [image('b'), image('c'), { type: 'text', text: 'a' }] }]));
    expect(imageIds(deck)).toEqual(['b', 'a', 'c']);
  });
});
