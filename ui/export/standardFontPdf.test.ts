// Without jsPDF's text hooks, text our writers print (made printable by
// pdfSafe, in the standard fonts) comes out byte for byte as jsPDF with its
// hooks writes it, in every font, style, alignment and as lines given at once.

import { jsPDF, type jsPDFOptions } from 'jspdf';
import { describe, expect, it } from 'vitest';
import { pdfSafe } from './pdfSafe';
import { standardFontPdf } from './standardFontPdf';

const OPTIONS: jsPDFOptions = { unit: 'pt', format: 'a4', compress: false, putOnlyUsedFonts: true };

function written(pdf: jsPDF, draw: (pdf: jsPDF) => void): string {
  pdf.setCreationDate(new Date(Date.UTC(2026, 0, 1)));
  pdf.setFileId('00000000000000000000000000000000');
  draw(pdf);
  return new TextDecoder('latin1').decode(pdf.output('arraybuffer'));
}

describe('standardFontPdf', () => {
  it.each<[string, (pdf: jsPDF) => void]>([
    ['Danish letters and signs in Helvetica', (pdf) => pdf.text(pdfSafe('Blåbærgrød på æøå ÆØÅ – “citat” x² ≤ 3 € … (parentes) \\ omvendt'), 40, 60)],
    ['bold italic Times, centred', (pdf) => {
      pdf.setFont('times', 'bolditalic');
      pdf.text(pdfSafe('Überschrift für Københavns Ø'), 300, 80, { align: 'center' });
    }],
    ['Courier, right-aligned lines given at once', (pdf) => {
      pdf.setFont('courier', 'normal');
      pdf.text([pdfSafe('const x = 1;'), pdfSafe('// résumé')], 500, 100, { align: 'right' });
    }],
    ['text that pdfSafe made of other scripts', (pdf) => pdf.text(pdfSafe('مرحبا שלום Привет'), 40, 120)],
  ])('%s', (_name, draw) => {
    expect(written(standardFontPdf(OPTIONS), draw)).toBe(written(new jsPDF(OPTIONS), draw));
  });
});
