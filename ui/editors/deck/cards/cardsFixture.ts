// For the tests of this folder: card rows and stored decks written out by
// hand, so slide ids and titles are the test's own.

import type { CueCardRow } from '../../../data/cueCards';

let made = 0;

/** A card row; anything not given is empty, and each card is created a second after the one before. */
export function cardRow(fields: Partial<CueCardRow>): CueCardRow {
  made += 1;
  return {
    id: `card${made}`,
    deck_id: null,
    slide_id: null,
    assignment_id: null,
    anchor: null,
    sort: 0,
    content: '',
    created_at: new Date(Date.UTC(2027, 0, 1, 0, 0, made)).toISOString(),
    updated_at: '',
    ...fields,
  };
}

/** A stored deck of slides with these ids, each titled when a title is given. */
export function deckJson(...slides: Array<[id: string, title?: string]>): string {
  return JSON.stringify({
    v: 1,
    theme: 'light',
    slides: slides.map(([id, title]) => ({
      id,
      layout: 'blank',
      elements: title ? [{ id: `${id}-title`, type: 'text', role: 'title', text: title, x: 100, y: 100, w: 800, h: 200 }] : [],
    })),
  });
}

/** A stored rich-text document of these blocks: ['h', text] a heading, ['p', text] a paragraph. */
export function documentJson(...blocks: Array<['h' | 'p', string]>): string {
  return JSON.stringify({
    type: 'doc',
    content: blocks.map(([kind, text]) =>
      kind === 'h'
        ? { type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text }] }
        : { type: 'paragraph', content: [{ type: 'text', text }] },
    ),
  });
}
