// A cell's shown text broken into the lines the sheet PDF prints, in the
// PDF's own Helvetica at size 13. The workbook writer sizes its rows by the
// same count, so a text that wraps is not cut off in the other program.

import type { jsPDF } from 'jspdf';
import { pdfSafe } from '../../../export/pdfSafe';
import { standardFontPdf } from '../../../export/standardFontPdf';
import type { CellFormat } from '../cellFormat';

export const CELL_FONT_SIZE = 13;
/** Room left of and right of a cell's text, together. */
export const CELL_PADDING = 14;
/**
 * No Helvetica letter at size 13 is wider than this many px (the size is in
 * points, 17.3 px), so a text this short never wraps and is not measured.
 */
const WIDEST_LETTER = 18;

export type FontStyle = 'normal' | 'bold' | 'italic' | 'bolditalic';

export function fontStyle(format: CellFormat | undefined): FontStyle {
  const bold = !!format?.bold;
  const italic = !!format?.italic;
  if (bold && italic) return 'bolditalic';
  return bold ? 'bold' : italic ? 'italic' : 'normal';
}

/** A document in the sheet PDF's units (px), so widths measured on it are the printed ones. */
export function pxDocument(orientation: 'portrait' | 'landscape' = 'portrait', format: [number, number] = [794, 1123]): jsPDF {
  return standardFontPdf({ unit: 'px', format, orientation, compress: true, hotfixes: ['px_scaling'] });
}

let measuring: jsPDF | undefined;

/**
 * The lines of `text` (already made safe for the PDF's fonts) in a column
 * `columnWidth` px wide: its own line feeds, then breaks between words, and
 * inside a word longer than the column.
 */
export function cellLines(text: string, style: FontStyle, columnWidth: number, pdf?: jsPDF): string[] {
  if (text === '') return [''];
  const room = Math.max(1, columnWidth - CELL_PADDING);
  if (!text.includes('\n') && text.length * WIDEST_LETTER <= room) return [text];
  const doc = pdf ?? (measuring ??= pxDocument());
  doc.setFont('helvetica', style);
  doc.setFontSize(CELL_FONT_SIZE);
  return doc.splitTextToSize(text, room) as string[];
}

/** How many lines the PDF prints for a cell's shown text. */
export function cellLineCount(shown: string, format: CellFormat | undefined, columnWidth: number): number {
  return cellLines(pdfSafe(shown), fontStyle(format), columnWidth).length;
}
