// A deck as PDF: one 960 × 540 pt page per slide, drawn from the slide's
// 1920 × 1080 canvas at half a point per pixel with the PDF's own Times or
// Helvetica. Texts pass pdfSafe like every PDF of ours, so what the standard
// fonts cannot print becomes a readable stand-in, never stray glyphs.

import type { jsPDF } from 'jspdf';
import type { ExportPicture } from '../../../export/exportDocument';
import { pictureHeader } from '../../../export/loadExportImages';
import { loadPdfPictures } from '../../../export/loadPdfPictures';
import { PdfPictures } from '../../../export/pdfPictures';
import { pdfSafe } from '../../../export/pdfSafe';
import { standardFontPdf } from '../../../export/standardFontPdf';
import { imageIds } from '../model/deckContent';
import { CANVAS_HEIGHT, CANVAS_WIDTH, type Deck, type ImageElement, type TextElement, THEMES, type Theme } from '../model/deckFormat';
import { shapeFill, textColor, textLines } from '../model/elementLook';
import { fitPicture } from '../model/pictureFit';
import { drawDeckCharts } from './deckCharts';

const PT = 0.5;
const PAGE: [number, number] = [CANVAS_WIDTH * PT, CANVAS_HEIGHT * PT];
const LINE_HEIGHT = 1.25;
/** A line may reach this far below its box before it is cut. */
const CUT_SLACK = 1;

type Rgb = [number, number, number];
const rgb = (colour: string): Rgb => [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16)) as Rgb;

class SlidePainter {
  constructor(
    readonly pdf: jsPDF,
    readonly drawn: PdfPictures,
    readonly theme: Theme,
    readonly pictures: Map<string, ExportPicture>,
    readonly charts: ReadonlyMap<string, Uint8Array>,
  ) {}

  readonly font = this.theme.font === 'serif' ? 'times' : 'helvetica';

  image(element: ImageElement): void {
    const picture = element.attachment ? this.pictures.get(element.attachment) : undefined;
    if (!element.attachment || !picture) return;
    const box = { x: element.x * PT, y: element.y * PT, w: element.w * PT, h: element.h * PT };
    const at = fitPicture(box, picture.w, picture.h, element.fit);
    const pdf = this.pdf;
    pdf.saveGraphicsState();
    pdf.rect(box.x, box.y, box.w, box.h, null);
    pdf.clip();
    pdf.discardPath();
    // Named by its attachment, a picture is stored once however many slides
    // show it; once stored, our copy of its bytes is let go.
    this.drawn.draw(element.attachment, picture, at.x, at.y, at.w, at.h);
    pdf.restoreGraphicsState();
    if (picture.bytes.length > 0) this.pictures.set(element.attachment, { ...picture, bytes: new Uint8Array(0) });
  }

  text(element: TextElement): void {
    const pdf = this.pdf;
    const size = element.size * PT;
    const lineHeight = size * LINE_HEIGHT;
    const style = element.bold ? (element.italic ? 'bolditalic' : 'bold') : element.italic ? 'italic' : 'normal';
    pdf.setFont(this.font, style);
    pdf.setFontSize(size);
    pdf.setTextColor(...rgb(textColor(element, this.theme)));
    const x = element.x * PT;
    const w = element.w * PT;
    const bottom = (element.y + element.h) * PT;
    const anchor = element.align === 'center' ? x + w / 2 : element.align === 'right' ? x + w : x;
    let top = element.y * PT + (lineHeight - size) / 2;
    for (const line of textLines(element)) {
      const printable = pdfSafe(line);
      const wrapped: string[] = printable.trim() === '' ? [''] : pdf.splitTextToSize(printable, w);
      for (const piece of wrapped) {
        if (top + size > bottom + CUT_SLACK) return;
        if (piece.trim()) pdf.text(piece, anchor, top, { baseline: 'top', align: element.align });
        top += lineHeight;
      }
    }
  }

  slide(elements: Deck['slides'][number]['elements']): void {
    const pdf = this.pdf;
    pdf.setFillColor(...rgb(this.theme.bg));
    pdf.rect(0, 0, PAGE[0], PAGE[1], 'F');
    for (const element of elements) {
      switch (element.type) {
        case 'shape': {
          pdf.setFillColor(...rgb(shapeFill(element, this.theme)));
          const [x, y, w, h] = [element.x * PT, element.y * PT, element.w * PT, element.h * PT];
          if (element.shape === 'ellipse') pdf.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 'F');
          else pdf.roundedRect(x, y, w, h, 3, 3, 'F');
          break;
        }
        case 'image':
          this.image(element);
          break;
        case 'chart': {
          const png = this.charts.get(element.id);
          const header = png && pictureHeader(png);
          if (png && header) this.drawn.draw(`chart-${element.id}`, { ...header, bytes: png }, element.x * PT, element.y * PT, element.w * PT, element.h * PT);
          break;
        }
        case 'text':
          this.text(element);
          break;
      }
    }
  }
}

/** A new deck document, to add pictures to before its slides are painted. */
function deckPdfPictures(): PdfPictures {
  return new PdfPictures(standardFontPdf({ orientation: 'landscape', unit: 'pt', format: PAGE, compress: true, putOnlyUsedFonts: true }));
}

/**
 * The deck's PDF from pictures already loaded (attachment id to picture;
 * each entry is emptied once the PDF holds it) and charts already drawn
 * (chart element id to PNG bytes), as the file's parts in order; `drawn`
 * may hold pictures added ahead. A missing picture or chart is left out.
 */
export function writeDeckPdf(
  deck: Deck,
  pictures: Map<string, ExportPicture>,
  charts: ReadonlyMap<string, Uint8Array>,
  drawn = deckPdfPictures(),
): Uint8Array[] {
  const pdf = drawn.pdf;
  const painter = new SlidePainter(pdf, drawn, THEMES[deck.theme], pictures, charts);
  deck.slides.forEach((slide, index) => {
    if (index > 0) pdf.addPage(PAGE, 'landscape');
    painter.slide(slide.elements);
  });
  return drawn.output();
}

/** The deck's PDF file in parts, its pictures read from the attachment store (an unreadable one is left out). */
export async function deckToPdf(deck: Deck): Promise<Uint8Array[]> {
  const charts = await drawDeckCharts(deck);
  const drawn = deckPdfPictures();
  return writeDeckPdf(deck, await loadPdfPictures(imageIds(deck), drawn), charts, drawn);
}
