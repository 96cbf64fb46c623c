// A sheet's stored content downloaded as a file. CSV only for now: the PDF
// and workbook writers are not there yet, so the kind offers only this.

import { saveBytes } from '../../../export/saveBytes';
import type { ExportRequest } from '../../kindRecord';
import { sheetToCsv } from '../csv';
import { parseSheet } from '../sheetContent';

/** The saved path or file name, null after a cancel. */
export async function exportSheet({ title, contentJson, format }: ExportRequest): Promise<string | null> {
  if (format !== 'csv') throw new Error(`A sheet is not written as ${format}`);
  const sheet = parseSheet(contentJson);
  // The byte order mark tells spreadsheet programs that the file is UTF-8.
  const bytes = new TextEncoder().encode(`\uFEFF${sheetToCsv(sheet.rows, sheet.fmt)}`);
  return saveBytes(bytes, title.trim() || 'Regneark', { extension: 'csv', name: 'CSV' });
}
