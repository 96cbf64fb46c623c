// Where a picture goes inside its image element: scaled to cover the box or
// to fit inside it, and centred either way. Both exports place pictures here.

import type { Box, ImageFit } from './deckFormat';

/** The picture's drawn box for a picture of `width` × `height`; may reach outside `box` for `cover`. */
export function fitPicture(box: Box, width: number, height: number, fit: ImageFit): Box {
  const scale = (fit === 'cover' ? Math.max : Math.min)(box.w / width, box.h / height);
  const w = width * scale;
  const h = height * scale;
  return { x: box.x + (box.w - w) / 2, y: box.y + (box.h - h) / 2, w, h };
}
