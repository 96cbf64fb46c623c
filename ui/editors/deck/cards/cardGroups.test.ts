// Grouping and numbering the cards of an assignment, and the headings of its
// main text. Groups: the speaking order on whole assignments (a table of
// cases); the headings read from a stored document.

import { describe, expect, it } from 'vitest';
import type { CueCardRow } from '../../../data/cueCards';
import { documentHeadings, groupCards, type CardGroup, type Presentation } from './cardGroups';
import { cardRow, deckJson, documentJson } from './cardsFixture';

const klima: Presentation = { id: 'p1', title: 'Klima', content: deckJson(['s1', 'Intro'], ['s2']) };
const energi: Presentation = { id: 'p2', title: 'Energi', content: deckJson(['t1', 'Sol'], ['t2', 'Vind']) };
const onSlide = (deckId: string, slideId: string | null, content: string) => cardRow({ deck_id: deckId, slide_id: slideId, content });
const onAnchor = (anchor: string | null, content: string) => cardRow({ assignment_id: 'a1', anchor, content });

/** Each group as [kind, label, first number, its cards' texts]. */
const shown = (groups: CardGroup[]) => groups.map((group) => [group.kind, group.label, group.numberFrom, group.cards.map((card) => card.content)]);

const CASES: Array<{ name: string; cards: CueCardRow[]; presentations: Presentation[]; headings: string[]; groups: unknown[] }> = [
  {
    name: 'two presentations of two slides, then three cards on a heading',
    presentations: [klima, energi],
    headings: ['Indledning', 'Metode'],
    cards: [
      onAnchor('Indledning', 'h1'),
      onSlide('p1', 's1', 'a'),
      onSlide('p2', 't2', 'd'),
      onAnchor('Indledning', 'h2'),
      onSlide('p1', 's1', 'b'),
      onSlide('p1', 's2', 'c'),
      onAnchor('Indledning', 'h3'),
    ],
    groups: [
      ['slide', 'Slide 1: Intro', 1, ['a', 'b']],
      ['slide', 'Slide 2', 3, ['c']],
      ['slide', 'Slide 1: Sol', 4, []],
      ['slide', 'Slide 2: Vind', 4, ['d']],
      ['anchor', 'Indledning', 5, ['h1', 'h2', 'h3']],
    ],
  },
  {
    name: 'cards of a deleted slide and of no slide after the presentation’s slides',
    presentations: [klima, energi],
    headings: [],
    cards: [onSlide('p1', 'gone', 'væk'), onSlide('p1', 's2', 'c'), onSlide('p1', null, 'løs'), onSlide('p2', 't1', 'sol')],
    groups: [
      ['slide', 'Slide 1: Intro', 1, []],
      ['slide', 'Slide 2', 1, ['c']],
      ['loose', 'Ikke knyttet til en slide', 2, ['væk', 'løs']],
      ['slide', 'Slide 1: Sol', 4, ['sol']],
      ['slide', 'Slide 2: Vind', 5, []],
    ],
  },
  {
    name: 'general cards first, then the headings in order, then deleted headings as the cards list them',
    presentations: [],
    headings: ['Indledning', 'Metode', 'Analyse'],
    cards: [
      onAnchor('Fjernet B', 'b'),
      onAnchor('Metode', 'm'),
      onAnchor('Fjernet A', 'a'),
      onAnchor(null, 'g'),
      onAnchor('Indledning', 'i'),
      onAnchor('Fjernet B', 'b2'),
    ],
    groups: [
      ['anchor', 'Generelt', 1, ['g']],
      ['anchor', 'Indledning', 2, ['i']],
      ['anchor', 'Metode', 3, ['m']],
      ['anchor', 'Fjernet B', 4, ['b', 'b2']],
      ['anchor', 'Fjernet A', 6, ['a']],
    ],
  },
  {
    name: 'a presentation stored unreadable as one slide without cards, its cards loose',
    presentations: [{ id: 'p3', title: 'Ødelagt', content: '{"slides":' }],
    headings: [],
    cards: [onSlide('p3', 's1', 'x')],
    groups: [
      ['slide', 'Slide 1', 1, []],
      ['loose', 'Ikke knyttet til en slide', 1, ['x']],
    ],
  },
  {
    name: 'no cards: the slides stay, no heading group',
    presentations: [klima],
    headings: ['Indledning'],
    cards: [],
    groups: [
      ['slide', 'Slide 1: Intro', 1, []],
      ['slide', 'Slide 2', 1, []],
    ],
  },
];

describe('the speaking order', () => {
  it.each(CASES)('$name', ({ cards, presentations, headings, groups }) => {
    expect(shown(groupCards(cards, presentations, headings))).toEqual(groups);
  });

  it('names each group’s place for targets and moves', () => {
    const [slide, loose, anchor] = groupCards(
      [onSlide('p1', 'gone', 'x'), onAnchor('Metode', 'y')],
      [{ id: 'p1', title: 'Klima', content: deckJson(['s1']) }],
      [],
    );
    expect([slide, loose, anchor].map(({ kind, deckId, slideId, anchor: at }) => ({ kind, deckId, slideId, anchor: at }))).toEqual([
      { kind: 'slide', deckId: 'p1', slideId: 's1', anchor: undefined },
      { kind: 'loose', deckId: 'p1', slideId: null, anchor: undefined },
      { kind: 'anchor', deckId: undefined, slideId: undefined, anchor: 'Metode' },
    ]);
  });
});

describe('the headings of the main text', () => {
  it.each<[string, string | null, string[]]>([
    ['in document order, each once, trimmed, blank ones left out', documentJson(['h', ' Indledning '], ['p', 'tekst'], ['h', 'Metode'], ['h', '  '], ['h', 'Indledning']), ['Indledning', 'Metode']],
    [
      'joining the text of marked and nested pieces',
      JSON.stringify({
        type: 'doc',
        content: [
          { type: 'blockquote', content: [{ type: 'heading', content: [{ type: 'text', text: 'Ind' }, { type: 'text', marks: [{ type: 'bold' }], text: 'ledning' }] }] },
        ],
      }),
      ['Indledning'],
    ],
    ['none from text that is not JSON', '{"type":"doc",', []],
    ['none from empty content', '', []],
    ['none from null', null, []],
    ['none from JSON of another shape', '[1, "heading", {"type": 3}]', []],
  ])('%s', (_, content, headings) => {
    expect(documentHeadings(content)).toEqual(headings);
  });
});
