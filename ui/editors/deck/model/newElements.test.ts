// Pictures dropped on a slide and the element changes the editor makes:
// an empty frame first, then new pictures stepped 40 px per picture there.
import { describe, expect, it } from 'vitest';
import { newSlide, type Slide } from './deckFormat';
import { duplicatedElement, restacked, withDroppedImage } from './newElements';

const boxOf = (slide: Slide, id: string) => {
  const found = slide.elements.find((e) => e.id === id)!;
  return { x: found.x, y: found.y, w: found.w, h: found.h };
};

describe('dropping pictures', () => {
  it('fills the layout\'s empty frame first, then adds one at (460, 190) offset for each picture there', () => {
    const start = newSlide('imageText');
    const frameId = start.elements.find((e) => e.type === 'image')!.id;
    const first = withDroppedImage(start, 'a1');
    expect(first.elementId).toBe(frameId);
    expect(first.slide.elements).toHaveLength(3);
    expect(first.slide.elements.find((e) => e.id === frameId)).toMatchObject({ attachment: 'a1', x: 120, y: 280 });
    const second = withDroppedImage(first.slide, 'a2');
    expect(second.slide.elements).toHaveLength(4);
    expect(second.slide.elements[3]).toMatchObject({ type: 'image', attachment: 'a2', fit: 'contain' });
    expect(boxOf(second.slide, second.elementId)).toEqual({ x: 500, y: 230, w: 1000, h: 700 });
  });

  it('starts again at (460, 190) after five pictures', () => {
    let slide = newSlide('blank');
    const places: number[] = [];
    for (let n = 0; n < 6; n++) {
      const dropped = withDroppedImage(slide, `a${n}`);
      slide = dropped.slide;
      places.push(boxOf(slide, dropped.elementId).x);
    }
    expect(places).toEqual([460, 500, 540, 580, 620, 460]);
  });
});

describe('element changes', () => {
  it('copies an element 40 px away with a new id and its own data', () => {
    const slide = newSlide('content');
    const original = slide.elements[1];
    const copy = duplicatedElement(original);
    expect(copy).toMatchObject({ type: 'text', x: original.x + 40, y: original.y + 40, w: original.w });
    expect(copy.id).not.toBe(original.id);
  });

  it('puts an element in front or at the back', () => {
    const slide = newSlide('two');
    const [title, left, right] = slide.elements.map((e) => e.id);
    expect(restacked(slide, title, 'front').elements.map((e) => e.id)).toEqual([left, right, title]);
    expect(restacked(slide, right, 'back').elements.map((e) => e.id)).toEqual([right, title, left]);
    expect(restacked(slide, 'gone', 'back')).toBe(slide);
  });
});
