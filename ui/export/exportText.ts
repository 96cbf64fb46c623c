// A rich text's export document written as PDF or Word and handed to the
// save. The writers are loaded on first use only.

import type { ExportDocument } from './exportDocument';
import { collectImages } from './exportDocument';
import { loadExportImages } from './loadExportImages';
import { saveBytes } from './saveBytes';

export async function exportDocument(doc: ExportDocument, format: 'pdf' | 'docx'): Promise<string | null> {
  const pictures = await loadExportImages(collectImages(doc.blocks));
  if (format === 'pdf') {
    const { docToPdf } = await import('./docToPdf');
    // The writer empties the pictures as it goes; the save holds the finished file alone.
    return saveBytes(docToPdf(doc, pictures), doc.title, { extension: 'pdf', name: 'PDF' });
  }
  const { docToDocx } = await import('./docToDocx');
  return saveBytes(await docToDocx(doc, pictures), doc.title, { extension: 'docx', name: 'Word-dokument' });
}
