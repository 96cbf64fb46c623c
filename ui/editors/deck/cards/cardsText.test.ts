// The cards as text: the exact text of a small talk, and what an empty or
// untitled talk gives.

import { describe, expect, it } from 'vitest';
import { groupCards } from './cardGroups';
import { cueCardsText, cueCardsTextBytes } from './cardsText';
import { cardRow, deckJson } from './cardsFixture';

const titles: Record<string, string> = { p1: 'Klima', p2: 'Energi' };
const deckTitle = (id: string) => titles[id];

describe('the text export', () => {
  it('writes one presentation card and one general card with their labels', () => {
    const groups = groupCards(
      [cardRow({ assignment_id: 'a1', content: '  Tak \n' }), cardRow({ deck_id: 'p1', slide_id: 's1', content: 'Hej' })],
      [{ id: 'p1', title: 'Klima', content: deckJson(['s1', 'Intro'], ['s2']) }],
      ['Indledning'],
    );
    expect(cueCardsText('Fremlæggelse', groups, deckTitle)).toBe(
      'Talekort — Fremlæggelse\n\n== Klima ==\n\n-- Slide 1: Intro --\n[1] Hej\n\n-- Generelt --\n[2] Tak\n',
    );
  });

  it('names each presentation where its groups begin, "Præsentation" when its title is unknown, numbering on', () => {
    const groups = groupCards(
      [
        cardRow({ deck_id: 'p1', slide_id: 'gone', content: 'løs' }),
        cardRow({ deck_id: 'p1', slide_id: 's2', content: 'to' }),
        cardRow({ deck_id: 'p9', slide_id: 'u1', content: 'ni' }),
      ],
      [
        { id: 'p1', title: 'Klima', content: deckJson(['s1', 'Intro'], ['s2']) },
        { id: 'p9', title: '', content: deckJson(['u1']) },
      ],
      [],
    );
    expect(cueCardsText('Opgave', groups, deckTitle)).toBe(
      [
        'Talekort — Opgave',
        '',
        '== Klima ==',
        '',
        '-- Slide 2 --',
        '[1] to',
        '',
        '-- Ikke knyttet til en slide --',
        '[2] løs',
        '',
        '== Præsentation ==',
        '',
        '-- Slide 1 --',
        '[3] ni',
        '',
      ].join('\n').trim() + '\n',
    );
  });

  it('is the title line alone without cards, in UTF-8', () => {
    expect(cueCardsText('Tom', [], deckTitle)).toBe('Talekort — Tom\n');
    expect([...cueCardsTextBytes('Æ', [], deckTitle)]).toEqual([...Buffer.from('Talekort — Æ\n', 'utf8')]);
  });
});
