// A rich text's stored content written as PDF or Word through the document
// writers, with the library's sources for its citations.

import { listSources } from '../../data/sources';
import { exportDocument } from '../../export/exportText';
import type { ExportRequest } from '../kindRecord';
import { toExportDocument } from './exportDocument';

/** The saved path or file name, null after a cancel; '' is an empty document. */
export async function exportText({ title, subtitle, contentJson, format }: ExportRequest): Promise<string | null> {
  if (format !== 'pdf' && format !== 'docx') throw new Error(`A rich text is not written as ${format}`);
  const doc = toExportDocument(contentJson, { title, subtitle, sources: await listSources() });
  return exportDocument(doc, format);
}
