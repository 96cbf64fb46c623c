// A rich text's export document written as PDF or Word and handed to the
// save. The writers are loaded on first use only.

import type { ExportDocument } from './exportDocument';
import { collectImages } from './exportDocument';
import { loadExportImages } from './loadExportImages';
import { loadPdfPictures } from './loadPdfPictures';
import { saveBytes } from './saveBytes';

export async function exportDocument(doc: ExportDocument, format: 'pdf' | 'docx'): Promise<string | null> {
  if (format === 'pdf') {
    const { docPdfPictures, docToPdf } = await import('./docToPdf');
    const drawn = docPdfPictures();
    const pictures = await loadPdfPictures(collectImages(doc.blocks), drawn);
    // The writer empties the pictures as it goes; the save holds the finished file alone.
    return saveBytes(docToPdf(doc, pictures, drawn), doc.title, { extension: 'pdf', name: 'PDF' });
  }
  const { docToDocx } = await import('./docToDocx');
  return saveBytes(await docToDocx(doc, await loadExportImages(collectImages(doc.blocks))), doc.title, { extension: 'docx', name: 'Word-dokument' });
}
