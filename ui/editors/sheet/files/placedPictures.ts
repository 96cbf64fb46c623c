// Where a sheet's floating pictures lie on the printed grid: the stored
// position (or the default for its place in the list) measured from the
// grid's cells rather than from its header row and column.

import type { ExportPicture } from '../../../export/exportDocument';
import { DEFAULT_IMAGE_WIDTH, type Sheet } from '../sheetContent';

/** The row header's width and the column header's height in the editor. */
const HEADER_WIDTH = 48;
const HEADER_HEIGHT = 32;

export interface PlacedPicture {
  id: string;
  picture: ExportPicture;
  x: number;
  y: number;
  w: number;
  h: number;
}

/** The loaded pictures of `sheet.images`, in order, each at its place on the grid; the ones not loaded are left out. */
export function placedPictures(sheet: Sheet, pictures: ReadonlyMap<string, ExportPicture>): PlacedPicture[] {
  const placed: PlacedPicture[] = [];
  (sheet.images ?? []).forEach((id, index) => {
    const picture = pictures.get(id);
    if (!picture || !(picture.w > 0) || !(picture.h > 0)) return;
    const stored = Object.prototype.hasOwnProperty.call(sheet.imagePos ?? {}, id) ? sheet.imagePos?.[id] : undefined;
    const step = (index % 8) * 30;
    const position = stored ?? { x: 60 + step, y: 40 + step, w: DEFAULT_IMAGE_WIDTH };
    const w = Math.max(1, position.w);
    placed.push({
      id,
      picture,
      x: Math.max(0, position.x - HEADER_WIDTH),
      y: Math.max(0, position.y - HEADER_HEIGHT),
      w,
      h: (w * picture.h) / picture.w,
    });
  });
  return placed;
}
