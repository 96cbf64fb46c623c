// The record of presentations. Stored content that is no deck is refused
// rather than read as a new deck, which the editor would save over it;
// nothing is downloaded yet.

import { lazy } from 'react';
import { checkContent } from '../contentGuard';
import type { KindRecord } from '../kindRecord';
import { isStoredDeck } from './model/deckContent';

export const UNKNOWN_DECK_REASON = 'Præsentationen har et ukendt format.';

const DeckPreview = lazy(() => import('./DeckPreview'));
const PresentationEditor = lazy(() => import('./editor/PresentationEditor'));

export const DECK_KIND: KindRecord = {
  frame: 'full',
  checkContent: (json) => checkContent((value) => (isStoredDeck(value) ? null : UNKNOWN_DECK_REASON), json),
  download: null,
  Editor: PresentationEditor,
  Preview: DeckPreview,
};
