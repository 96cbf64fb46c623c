// The cards as plain text to speak from: the title, each presentation's
// title where its groups begin, each group's label, and the cards numbered
// through the whole talk.

import type { CardGroup } from './cardGroups';

export const cardsDocumentTitle = (title: string) => `Talekort — ${title}`;

export function cueCardsText(title: string, groups: readonly CardGroup[], deckTitle: (deckId: string) => string | undefined): string {
  const lines = [cardsDocumentTitle(title), ''];
  let lastDeck: string | undefined;
  let number = 0;
  for (const group of groups) {
    if (!group.cards.length) continue;
    if (group.deckId !== undefined && group.deckId !== lastDeck) {
      lines.push(`== ${deckTitle(group.deckId) ?? 'Præsentation'} ==`, '');
    }
    lastDeck = group.deckId;
    lines.push(`-- ${group.label} --`);
    for (const card of group.cards) {
      number += 1;
      lines.push(`[${number}] ${card.content.trim()}`, '');
    }
  }
  return `${lines.join('\n').trim()}\n`;
}

/** The text as the bytes of a file. */
export function cueCardsTextBytes(...args: Parameters<typeof cueCardsText>): Uint8Array {
  return new TextEncoder().encode(cueCardsText(...args));
}
