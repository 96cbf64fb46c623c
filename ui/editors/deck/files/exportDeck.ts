// A presentation saved as PDF or PowerPoint through the one save of every
// export. Each writer is loaded on first use, so the page carries neither
// until a student exports.

import type { CueCardRow } from '../../../data/cueCards';
import { saveBytes } from '../../../export/saveBytes';
import type { Deck } from '../model/deckFormat';

export type DeckFormat = 'pdf' | 'pptx';

/** The saved path or file name, null after a cancel; a failure rejects with its message. */
export async function exportDeck(
  deck: Deck,
  title: string,
  format: DeckFormat,
  cards: readonly Pick<CueCardRow, 'slide_id' | 'content'>[] = [],
): Promise<string | null> {
  if (format === 'pdf') {
    const { deckToPdf } = await import('./deckToPdf');
    return saveBytes(await deckToPdf(deck), title, { extension: 'pdf', name: 'PDF' });
  }
  const { deckToPptx } = await import('./deckToPptx');
  return saveBytes(await deckToPptx(deck, title, cards), title, { extension: 'pptx', name: 'PowerPoint' });
}
