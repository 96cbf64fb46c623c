// Changes to a deck's slides and elements. Each returns a new deck and leaves
// the one passed in as it was, so the editor's history can keep old decks;
// a change that names nothing in the deck returns the deck itself.

import { newDeckId } from './deckIds';
import { type Deck, newSlide, type Slide, type SlideElement } from './deckFormat';

const isIndex = (deck: Deck, index: number) => Number.isInteger(index) && index >= 0 && index < deck.slides.length;

export function moveSlide(deck: Deck, from: number, to: number): Deck {
  if (!isIndex(deck, from) || !isIndex(deck, to) || from === to) return deck;
  const slides = [...deck.slides];
  const [moved] = slides.splice(from, 1);
  slides.splice(to, 0, moved);
  return { ...deck, slides };
}

function copyElement(element: SlideElement): SlideElement {
  const copy = structuredClone(element);
  copy.id = newDeckId();
  return copy;
}

/** A copy of the slide at `index`, with new ids for it and its elements, put right after it. */
export function duplicateSlide(deck: Deck, index: number): Deck {
  if (!isIndex(deck, index)) return deck;
  const original = deck.slides[index];
  const copy: Slide = { id: newDeckId(), layout: original.layout, elements: original.elements.map(copyElement) };
  const slides = [...deck.slides];
  slides.splice(index + 1, 0, copy);
  return { ...deck, slides };
}

/** The deck without the slide at `index`; the last slide gives way to a blank one, since a deck is never empty. */
export function deleteSlide(deck: Deck, index: number): Deck {
  if (!isIndex(deck, index)) return deck;
  if (deck.slides.length === 1) return { ...deck, slides: [newSlide('blank')] };
  return { ...deck, slides: deck.slides.filter((_, at) => at !== index) };
}

type FieldsOf<T> = T extends unknown ? Partial<Omit<T, 'id' | 'type'>> : never;
/** Fields an element of one type can be given; its id and type stay. */
export type ElementPatch = FieldsOf<SlideElement>;

/** The deck with the patch's fields put over the element's. */
export function patchElement(deck: Deck, slideId: string, elementId: string, patch: ElementPatch): Deck {
  const slideAt = deck.slides.findIndex((slide) => slide.id === slideId);
  if (slideAt < 0) return deck;
  const slide = deck.slides[slideAt];
  const elementAt = slide.elements.findIndex((element) => element.id === elementId);
  if (elementAt < 0) return deck;
  const element = slide.elements[elementAt];
  const patched = { ...element, ...patch, id: element.id, type: element.type } as SlideElement;
  const elements = slide.elements.map((e, at) => (at === elementAt ? patched : e));
  const slides = deck.slides.map((s, at) => (at === slideAt ? { ...slide, elements } : s));
  return { ...deck, slides };
}
