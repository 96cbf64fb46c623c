// The pictures of the slides around the one presented, loaded and decoded
// ahead, so that the next slide's photo is in the first frame after the key.
// The desktop's web view decodes a large photo apart from the frame, and the
// decoded pixels stay with the one <img> element that loaded them: another
// element with the same address loads and decodes the file again. So the
// presenter shows the very element decoded ahead, moved into the slide. Only
// the neighbours' pictures are kept: a decoded 1920 × 1080 photo holds about
// 8 MB.

import type { Deck } from '../model/deckFormat';

/** One picture of one slide, at the address it is shown from. */
export interface PicturePlace {
  slideId: string;
  elementId: string;
  address: string;
}

/**
 * The pictures of the slides from the one before `index` to the second after
 * it: what the cue-card view shows after one step (its next slide is one
 * further on), and a head start of two slides when keys come fast.
 */
export function picturesNear(deck: Deck, images: Readonly<Record<string, string>>, index: number): PicturePlace[] {
  return deck.slides.slice(Math.max(0, index - 1), index + 3).flatMap((slide) =>
    slide.elements.flatMap((element) => {
      const address = element.type === 'image' && element.attachment ? images[element.attachment] : undefined;
      return address ? [{ slideId: slide.id, elementId: element.id, address }] : [];
    }),
  );
}

const keyOf = ({ slideId, elementId, address }: PicturePlace) => `${slideId}\u0000${elementId}\u0000${address}`;

export class ReadyPictures {
  private readonly kept = new Map<string, HTMLImageElement>();

  /** The element for this picture: the one kept, or a new one, loading and decoding, that is kept from now on. */
  readonly picture = (slideId: string, elementId: string, address: string): HTMLImageElement => {
    const key = keyOf({ slideId, elementId, address });
    const known = this.kept.get(key);
    if (known) return known;
    const made = new Image();
    made.alt = '';
    made.draggable = false;
    made.src = address;
    // Decoded as soon as it has loaded, wherever it is shown first. One that
    // fails to load shows as it would anyway. The test DOM has no decode.
    made.decode?.().catch(() => {});
    this.kept.set(key, made);
    return made;
  };

  /** Keeps exactly these pictures, making the missing ones; lets the others go. */
  keepOnly(places: readonly PicturePlace[]): void {
    const wanted = new Set(places.map(keyOf));
    for (const [key, picture] of this.kept) {
      if (wanted.has(key)) continue;
      this.kept.delete(key);
      letGo(picture);
    }
    for (const { slideId, elementId, address } of places) this.picture(slideId, elementId, address);
  }

  /** Lets every picture go (the presentation ends). */
  releaseAll(): void {
    for (const picture of this.kept.values()) letGo(picture);
    this.kept.clear();
  }
}

// Without its address the element drops the file and its decoded pixels now
// rather than when it is collected.
function letGo(picture: HTMLImageElement) {
  picture.removeAttribute('src');
  picture.remove();
}
