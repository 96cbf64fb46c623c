// A slide's speaker notes: its cue cards in speaking order, blank ones left
// out, one blank line between cards.

import type { CueCardRow } from '../../../data/cueCards';

/** The notes of slide `slideId`; '' when it has no card with text. */
export function speakerNotes(cards: readonly Pick<CueCardRow, 'slide_id' | 'content'>[], slideId: string): string {
  return cards
    .filter((card) => card.slide_id === slideId)
    .map((card) => card.content.trim())
    .filter((text) => text !== '')
    .join('\n\n');
}
