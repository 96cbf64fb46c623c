// Where a sheet's floating pictures sit: their stored or default positions,
// and the sheet with a picture placed, moved or taken off.

import { DEFAULT_IMAGE_WIDTH, type ImagePosition, type Sheet } from '../sheetContent';

export const MIN_IMAGE_WIDTH = 80;

/** The place of the i-th picture without a stored one: eight steps down the diagonal, then round again. */
export function defaultImagePosition(index: number): ImagePosition {
  const step = index % 8;
  return { x: 60 + step * 30, y: 40 + step * 30, w: DEFAULT_IMAGE_WIDTH };
}

/** Each picture of the sheet with its position, in drawing order. */
export function placedImages(sheet: Sheet): Array<{ id: string; pos: ImagePosition }> {
  return (sheet.images ?? []).map((id, index) => ({ id, pos: sheet.imagePos?.[id] ?? defaultImagePosition(index) }));
}

/** The sheet with `id` moved to the end of its pictures, at `pos`. */
export function withImage(sheet: Sheet, id: string, pos: ImagePosition): Sheet {
  return { ...sheet, images: [...(sheet.images ?? []).filter((kept) => kept !== id), id], imagePos: { ...sheet.imagePos, [id]: pos } };
}

/** The sheet without the picture `id`; its position goes too, the attachment stays. */
export function withoutImage(sheet: Sheet, id: string): Sheet {
  const { [id]: _gone, ...rest } = sheet.imagePos ?? {};
  return { ...sheet, images: (sheet.images ?? []).filter((kept) => kept !== id), imagePos: rest };
}
