// The cards of an assignment in speaking order: first each presentation's
// slides (and the cards whose slide is gone), then the cards without
// presentation by heading of the main text. A card's number is its place in
// the talk, counted through all groups.

import type { CueCardRow } from '../../../data/cueCards';
import { parseDeck, slideTitle } from '../model/deckContent';

export interface Presentation {
  id: string;
  title: string;
  content: string;
}

export interface CardGroup {
  key: string;
  kind: 'slide' | 'loose' | 'anchor';
  /** Deck groups: the presentation. */
  deckId?: string;
  /** Slide groups: the slide; loose groups: null. */
  slideId?: string | null;
  /** Anchor groups: the heading, or null for the general group. */
  anchor?: string | null;
  label: string;
  cards: CueCardRow[];
  /** The number of the group's first card. */
  numberFrom: number;
}

export const LOOSE_LABEL = 'Ikke knyttet til en slide';
export const GENERAL_LABEL = 'Generelt';

/** "Slide 2" or "Slide 2: Metode". */
export function slideLabel(index: number, title: string): string {
  return title ? `Slide ${index + 1}: ${title}` : `Slide ${index + 1}`;
}

/** The slides of a stored deck as {id, label}, in slide order. */
export function deckSlides(content: string): Array<{ id: string; label: string }> {
  return parseDeck(content).slides.map((slide, index) => ({ id: slide.id, label: slideLabel(index, slideTitle(slide)) }));
}

/**
 * The distinct headings of a stored rich-text document in document order,
 * each the trimmed text of everything inside it; none when the content
 * cannot be read.
 */
export function documentHeadings(content: string | null | undefined): string[] {
  let doc: unknown;
  try {
    doc = JSON.parse(content ?? '');
  } catch {
    return [];
  }
  const found = new Set<string>();
  const walk = (node: unknown) => {
    if (!node || typeof node !== 'object') return;
    const { type, content: children } = node as { type?: unknown; content?: unknown };
    if (type === 'heading') {
      const text = textOf(node).trim();
      if (text) found.add(text);
      return;
    }
    if (Array.isArray(children)) children.forEach(walk);
  };
  walk(doc);
  return [...found];
}

function textOf(node: unknown): string {
  if (!node || typeof node !== 'object') return '';
  const { text, content } = node as { text?: unknown; content?: unknown };
  if (typeof text === 'string') return text;
  return Array.isArray(content) ? content.map(textOf).join('') : '';
}

/** The groups in speaking order, each with the number of its first card. */
export function groupCards(cards: readonly CueCardRow[], presentations: readonly Presentation[], headings: readonly string[]): CardGroup[] {
  const groups: Omit<CardGroup, 'numberFrom'>[] = [];
  for (const presentation of presentations) {
    const own = cards.filter((card) => card.deck_id === presentation.id);
    const slides = deckSlides(presentation.content);
    const slideIds = new Set(slides.map((slide) => slide.id));
    for (const slide of slides) {
      groups.push({
        key: `slide:${presentation.id}:${slide.id}`,
        kind: 'slide',
        deckId: presentation.id,
        slideId: slide.id,
        label: slide.label,
        cards: own.filter((card) => card.slide_id === slide.id),
      });
    }
    const loose = own.filter((card) => card.slide_id === null || !slideIds.has(card.slide_id));
    if (loose.length) {
      groups.push({ key: `loose:${presentation.id}`, kind: 'loose', deckId: presentation.id, slideId: null, label: LOOSE_LABEL, cards: loose });
    }
  }
  // Cards of a presentation that is not shown (archived, gone) are not the talk's.
  const unbound = cards.filter((card) => card.deck_id === null);
  const anchors: Array<string | null> = [null, ...headings];
  for (const card of unbound) if (!anchors.includes(card.anchor)) anchors.push(card.anchor);
  for (const anchor of anchors) {
    const held = unbound.filter((card) => card.anchor === anchor);
    if (!held.length) continue;
    groups.push({ key: `anchor:${anchor ?? ''}`, kind: 'anchor', anchor, label: anchor ?? GENERAL_LABEL, cards: held });
  }
  let next = 1;
  return groups.map((group) => {
    const numbered = { ...group, numberFrom: next };
    next += group.cards.length;
    return numbered;
  });
}

/** How many cards the groups hold. */
export function cardCount(groups: readonly CardGroup[]): number {
  return groups.reduce((sum, group) => sum + group.cards.length, 0);
}

/** A group's place for print: "Præsentationens titel · Slide 1: Intro", or the label alone. */
export function groupPlace(group: CardGroup, deckTitle: (deckId: string) => string | undefined): string {
  if (group.deckId === undefined) return group.label;
  return `${deckTitle(group.deckId) ?? 'Præsentation'} · ${group.label}`;
}
