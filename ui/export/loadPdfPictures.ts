// The pictures of a PDF export read from the store one at a time, each made
// into its PDF object as soon as it is read: a PNG with alpha becomes new
// samples written over its own file, and that is done before the next file
// is read, so the export never holds every file and its samples at once.

import type { ExportPicture } from './exportDocument';
import { loadExportImages } from './loadExportImages';
import type { PdfPictures } from './pdfPictures';

/**
 * The pictures `ids` name, added to `drawn` under their ids; answers each
 * as `drawn.add` does (to draw it by, its bytes let go where the PDF holds
 * them). One that cannot be loaded is left out, as loadExportImages does.
 */
export async function loadPdfPictures(ids: readonly string[], drawn: PdfPictures): Promise<Map<string, ExportPicture>> {
  const pictures = new Map<string, ExportPicture>();
  for (const id of ids) {
    const picture = (await loadExportImages([id])).get(id);
    if (picture) pictures.set(id, drawn.add(id, picture));
  }
  return pictures;
}
