// @vitest-environment jsdom
// The pictures kept ready around the slide presented: which slides' pictures
// as the index moves (in the middle and at both ends), frames and
// unknown addresses left out; one element per place, decoded ahead; let go
// (address removed, out of the page) when the index moves away and at the end.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseDeck } from '../model/deckContent';
import { picturesNear, ReadyPictures } from './readyPictures';

/** Six slides s0..s5; each has photo pN of attachment aN, s2 also an empty frame, s4 also a picture of s0's attachment. */
const DECK = parseDeck(
  JSON.stringify({
    slides: [0, 1, 2, 3, 4, 5].map((n) => ({
      id: `s${n}`,
      elements: [
        { id: `t${n}`, type: 'text', text: `Tekst ${n}` },
        { id: `p${n}`, type: 'image', attachment: `a${n}` },
        ...(n === 2 ? [{ id: 'frame', type: 'image', attachment: null }] : []),
        ...(n === 4 ? [{ id: 'logo', type: 'image', attachment: 'a0' }] : []),
      ],
    })),
  }),
);
// a3 has no address (its file could not be found).
const IMAGES = { a0: 'blob:0', a1: 'blob:1', a2: 'blob:2', a4: 'blob:4', a5: 'blob:5' };

const placesNear = (index: number) =>
  picturesNear(DECK, IMAGES, index).map(({ slideId, elementId, address }) => `${slideId}/${elementId} ${address}`);

describe('picturesNear', () => {
  it.each([
    ['the first slide', 0, ['s0/p0 blob:0', 's1/p1 blob:1', 's2/p2 blob:2']],
    ['the second slide', 1, ['s0/p0 blob:0', 's1/p1 blob:1', 's2/p2 blob:2']],
    ['a middle slide', 2, ['s1/p1 blob:1', 's2/p2 blob:2', 's4/p4 blob:4', 's4/logo blob:0']],
    ['the next to last', 4, ['s4/p4 blob:4', 's4/logo blob:0', 's5/p5 blob:5']],
    ['the last slide', 5, ['s4/p4 blob:4', 's4/logo blob:0', 's5/p5 blob:5']],
  ])('%s: the slide before, the current one and the two after', (_name, index, expected) => {
    expect(placesNear(index)).toEqual(expected);
  });
});

describe('ReadyPictures', () => {
  let decoded: string[];
  beforeEach(() => {
    decoded = [];
    // The test DOM decodes nothing; the real one decodes on its own threads.
    HTMLImageElement.prototype.decode = vi.fn(function (this: HTMLImageElement) {
      decoded.push(this.getAttribute('src') ?? '');
      return Promise.resolve();
    });
  });
  afterEach(() => {
    delete (HTMLImageElement.prototype as Partial<HTMLImageElement>).decode;
  });

  it('makes and decodes the pictures near the slide ahead, and hands out the same elements', () => {
    const ready = new ReadyPictures();
    ready.keepOnly(picturesNear(DECK, IMAGES, 0));
    expect(decoded).toEqual(['blob:0', 'blob:1', 'blob:2']);
    const next = ready.picture('s1', 'p1', 'blob:1');
    expect([next.getAttribute('src'), next.alt, next.draggable]).toEqual(['blob:1', '', false]);
    expect(ready.picture('s1', 'p1', 'blob:1')).toBe(next);
    // The same file on another slide is another element: one element is in one place only.
    expect(ready.picture('s4', 'logo', 'blob:0')).not.toBe(ready.picture('s0', 'p0', 'blob:0'));
  });

  it('lets go of the pictures the index has moved away from, and keeps those still near', () => {
    const ready = new ReadyPictures();
    ready.keepOnly(picturesNear(DECK, IMAGES, 0));
    const first = ready.picture('s0', 'p0', 'blob:0');
    const second = ready.picture('s1', 'p1', 'blob:1');
    document.body.append(first);
    ready.keepOnly(picturesNear(DECK, IMAGES, 2));
    expect(first.hasAttribute('src')).toBe(false);
    expect(first.isConnected).toBe(false);
    expect(ready.picture('s1', 'p1', 'blob:1')).toBe(second);
    expect(second.getAttribute('src')).toBe('blob:1');
    // Only the newcomers are decoded: s4's photo and its picture of s0's file.
    expect(decoded).toEqual(['blob:0', 'blob:1', 'blob:2', 'blob:4', 'blob:0']);
    // Asked again after it went, the first slide's picture is a new element.
    const again = ready.picture('s0', 'p0', 'blob:0');
    expect(again).not.toBe(first);
    expect(again.getAttribute('src')).toBe('blob:0');
  });

  it('makes a new element when the picture’s address changes', () => {
    const ready = new ReadyPictures();
    const before = ready.picture('s1', 'p1', 'blob:1');
    ready.keepOnly([{ slideId: 's1', elementId: 'p1', address: 'blob:1b' }]);
    expect(before.hasAttribute('src')).toBe(false);
    expect(ready.picture('s1', 'p1', 'blob:1b').getAttribute('src')).toBe('blob:1b');
  });

  it('lets go of every picture at the end', () => {
    const ready = new ReadyPictures();
    const places = picturesNear(DECK, IMAGES, 2);
    ready.keepOnly(places);
    const kept = places.map(({ slideId, elementId, address }) => ready.picture(slideId, elementId, address));
    ready.releaseAll();
    expect(kept.map((picture) => picture.hasAttribute('src'))).toEqual([false, false, false, false]);
  });
});
