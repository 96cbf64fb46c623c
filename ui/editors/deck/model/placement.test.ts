// Keeping boxes within reach, and finding a free place for a new chart:
// estimated text blocks, empty texts and frames, and the fallback.
import { describe, expect, it } from 'vitest';
import { type Box, newSlide, type SlideElement, textElement, imageElement, shapeElement } from './deckFormat';
import { clampBox, freeSpot } from './placement';

describe('clampBox', () => {
  it.each<[string, Box, Box]>([
    ['a box on the canvas stays', { x: 100, y: 200, w: 300, h: 150 }, { x: 100, y: 200, w: 300, h: 150 }],
    ['far left keeps 40 px on the canvas', { x: -5000, y: 0, w: 100, h: 100 }, { x: -60, y: 0, w: 100, h: 100 }],
    ['far right keeps 40 px on the canvas', { x: 5000, y: 0, w: 100, h: 100 }, { x: 1880, y: 0, w: 100, h: 100 }],
    ['far up keeps 30 px on the canvas', { x: 0, y: -5000, w: 100, h: 100 }, { x: 0, y: -70, w: 100, h: 100 }],
    ['far down keeps 30 px on the canvas', { x: 0, y: 5000, w: 100, h: 100 }, { x: 0, y: 1050, w: 100, h: 100 }],
    ['too wide and too tall as the canvas', { x: 0, y: 0, w: 5000, h: 5000 }, { x: 0, y: 0, w: 1920, h: 1080 }],
    ['too small as 40 × 30', { x: 0, y: 0, w: 3, h: -8 }, { x: 0, y: 0, w: 40, h: 30 }],
    ['numbers that are none as the smallest box in the corner', { x: NaN, y: Infinity, w: NaN, h: -Infinity }, { x: 0, y: 0, w: 40, h: 30 }],
  ])('%s', (_case, box, expected) => {
    expect(clampBox(box)).toEqual(expected);
  });
});

describe('freeSpot', () => {
  const withTexts = (title: string, body: string): SlideElement[] => {
    const [heading, content] = newSlide('content').elements;
    return [{ ...heading, text: title } as SlideElement, { ...content, text: body } as SlideElement];
  };

  it.each<[string, SlideElement[], Box]>([
    ['an empty slide takes the whole content area', [], { x: 120, y: 280, w: 1680, h: 720 }],
    ['a fresh content slide: empty texts cover nothing', newSlide('content').elements, { x: 120, y: 280, w: 1680, h: 720 }],
    ['a short title and a two-line body leave the right half', withTexts('Klima', 'Varmere\nVådere'), { x: 980, y: 280, w: 820, h: 720 }],
    [
      'a body of ten lines across the width leaves nothing',
      withTexts('Klima', Array.from({ length: 10 }, () => 'x'.repeat(80)).join('\n')),
      { x: 260, y: 220, w: 1400, h: 760 },
    ],
    ['an empty picture frame covers nothing', [imageElement({ x: 120, y: 280, w: 820, h: 680 })], { x: 120, y: 280, w: 1680, h: 720 }],
    ['a picture covers its box', [imageElement({ x: 120, y: 280, w: 820, h: 680 }, 'pic')], { x: 980, y: 280, w: 820, h: 720 }],
    ['a shape on the right leaves the left', [shapeElement({ x: 1000, y: 300, w: 200, h: 200 })], { x: 120, y: 280, w: 820, h: 720 }],
    ['the 24 px margin counts', [shapeElement({ x: 1000, y: 260, w: 200, h: 200 }), shapeElement({ x: 900, y: 500, w: 60, h: 60 })], { x: 120, y: 620, w: 1680, h: 380 }],
    ['a box just beyond the margin leaves the place free', [shapeElement({ x: 120, y: 176, w: 1680, h: 80 })], { x: 120, y: 280, w: 1680, h: 720 }],
    [
      // A centred text of four characters at size 100 covers 220 px in the middle of its 1680.
      'a centred text covers only its middle',
      [textElement({ x: 120, y: 300, w: 1680, h: 200 }, { text: 'Midt', size: 100, align: 'center' })],
      { x: 120, y: 620, w: 1680, h: 380 },
    ],
    [
      // Left-aligned, the same text would cover 800-910 and leave the right half.
      'a right-aligned text covers only its right end',
      [textElement({ x: 800, y: 300, w: 800, h: 100 }, { text: 'Højre', size: 40, align: 'right' })],
      { x: 120, y: 280, w: 820, h: 720 },
    ],
    [
      'a left-aligned short text on the right half leaves the left',
      [textElement({ x: 1000, y: 300, w: 800, h: 100 }, { text: 'Kort', size: 40 })],
      { x: 120, y: 280, w: 820, h: 720 },
    ],
  ])('%s', (_case, elements, expected) => {
    expect(freeSpot(elements)).toEqual(expected);
  });

  it('gives a box of its own that a caller may change', () => {
    const spot = freeSpot([]);
    spot.x = 0;
    expect(freeSpot([]).x).toBe(120);
  });
});
