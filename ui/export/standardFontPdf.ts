// A jsPDF document for text in the PDF's standard fonts alone, as our
// writers print it (through pdfSafe): jsPDF runs every text through its
// Arabic shaping, right-to-left reordering and escaping for embedded
// Unicode fonts, which leave such text as it is but build it anew letter by
// letter; a 100-page document made some 80 MB of garbage in them, nearly
// half of all its layout made.

import { jsPDF, type jsPDFOptions } from 'jspdf';

type Subscriptions = Record<string, Record<string, unknown> | undefined>;

/** A new document without jsPDF's text hooks; text in any font but the standard ones would print wrong in it. */
export function standardFontPdf(options: jsPDFOptions): jsPDF {
  const pdf = new jsPDF(options);
  const topics = (pdf.internal as unknown as { events: { getTopics(): Subscriptions } }).events.getTopics();
  delete topics.preProcessText;
  delete topics.postProcessText;
  return pdf;
}
