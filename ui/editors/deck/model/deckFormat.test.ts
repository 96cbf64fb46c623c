// New slides and decks: each layout's elements with their geometry and
// styles, the themes in menu order, and ids that never repeat.
import { describe, expect, it } from 'vitest';
import { newDeckId } from './deckIds';
import { LAYOUTS, type LayoutId, newDeck, newSlide, THEME_IDS, THEMES, type SlideElement } from './deckFormat';

/** An element as type, box and the fields a layout sets away from the defaults. */
function sketch(element: SlideElement): string {
  const box = `${element.x},${element.y} ${element.w}×${element.h}`;
  if (element.type === 'text') {
    const flags = [element.role, element.size, element.bold && 'bold', element.align !== 'left' && element.align, element.bullets && 'bullets'];
    return `text ${box} ${flags.filter(Boolean).join(' ')}${element.text ? ` "${element.text}"` : ''}`;
  }
  if (element.type === 'image') return `image ${box} ${element.attachment ?? 'empty'} ${element.fit}`;
  if (element.type === 'shape') return `shape ${box} ${element.shape} ${element.fill ?? 'accent'}`;
  return `chart ${box}`;
}

describe('layouts', () => {
  const TITLE = 'text 120,90 1680×150 title 64 bold';
  it.each<[LayoutId, string, string[]]>([
    ['title', 'Titel', ['text 120,340 1680×200 title 96 bold center', 'text 120,560 1680×120 body 44 center']],
    ['content', 'Titel og indhold', [TITLE, 'text 120,280 1680×700 body 40 bullets']],
    ['two', 'To kolonner', [TITLE, 'text 120,280 800×700 body 38 bullets', 'text 1000,280 800×700 body 38 bullets']],
    ['imageText', 'Billede og tekst', [TITLE, 'image 120,280 820×680 empty contain', 'text 1020,280 780×680 body 38 bullets']],
    ['section', 'Afsnit', ['shape 120,470 160×12 rect accent', 'text 120,510 1680×220 title 88 bold']],
    ['blank', 'Tom', []],
  ])('%s (%s)', (id, name, elements) => {
    expect(LAYOUTS.find((layout) => layout.id === id)?.name).toBe(name);
    const slide = newSlide(id);
    expect(slide.layout).toBe(id);
    expect(slide.elements.map(sketch)).toEqual(elements);
    for (const element of slide.elements) if (element.type === 'text') expect([element.italic, element.color]).toEqual([false, null]);
  });

  it('lists the six layouts in menu order', () => {
    expect(LAYOUTS.map((layout) => layout.id)).toEqual(['title', 'content', 'two', 'imageText', 'section', 'blank']);
  });

  it('makes a blank slide of a layout it does not know', () => {
    expect(newSlide('grid' as LayoutId)).toMatchObject({ layout: 'blank', elements: [] });
  });

  it('gives two slides of one layout their own ids', () => {
    const [a, b] = [newSlide('two'), newSlide('two')];
    const ids = [a, b].flatMap((slide) => [slide.id, ...slide.elements.map((e) => e.id)]);
    expect(new Set(ids).size).toBe(8);
  });
});

describe('decks, themes and ids', () => {
  it('starts a new deck light, with one title slide', () => {
    const deck = newDeck();
    expect([deck.v, deck.theme, deck.slides.map((slide) => slide.layout)]).toEqual([1, 'light', ['title']]);
  });

  it('has the four themes in order with their names and fonts', () => {
    expect(THEME_IDS.map((id) => `${id}:${THEMES[id].name}:${THEMES[id].font}:${THEMES[id].bg}`)).toEqual([
      'light:Lys:sans:#FFFFFF',
      'dark:Mørk:sans:#1C1D22',
      'paper:Papir:serif:#FAF6EE',
      'ocean:Hav:sans:#123A5A',
    ]);
  });

  it('makes ids of base-36 characters that do not repeat, even within one millisecond', () => {
    const ids = Array.from({ length: 2000 }, newDeckId);
    expect(new Set(ids).size).toBe(2000);
    expect(ids.every((id) => /^[0-9a-z]{10,}$/.test(id))).toBe(true);
  });
});
