// The read-only look at a presentation: its first slides one under another,
// as wide as the room it is given, with their pictures.

import { useMemo } from 'react';
import { useAttachmentUrls } from '../../attachments/useAttachmentUrls';
import type { PreviewProps } from '../editorProps';
import { imageIds, parseDeck } from './model/deckContent';
import { SlideView } from './SlideView';
import { useWidth } from './useWidth';

export const PREVIEW_SLIDES = 12;
const UNMEASURED_WIDTH = 300;
// The border is drawn outside the slide.
const BORDER = 2;

export default function DeckPreview({ json }: PreviewProps) {
  const deck = useMemo(() => parseDeck(json), [json]);
  const images = useAttachmentUrls(useMemo(() => imageIds(deck), [deck]));
  const [ref, width] = useWidth(UNMEASURED_WIDTH);
  return (
    <div className="deck-preview" ref={ref}>
      {deck.slides.slice(0, PREVIEW_SLIDES).map((slide) => (
        <SlideView key={slide.id} className="deck-preview-slide" slide={slide} theme={deck.theme} width={Math.max(0, width - BORDER)} images={images} />
      ))}
    </div>
  );
}
