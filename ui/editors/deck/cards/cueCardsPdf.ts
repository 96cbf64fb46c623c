// The cards printed to cut out: four to an A4 page in its quarters, with
// dashed cut lines along the middles. Each card carries its number, its
// place in the talk and its text at the largest size from 15 to 8 pt that
// fits. Sizes are PDF points; every text goes through pdfSafe, since the
// standard fonts print little beyond Latin-1.

import type { jsPDF } from 'jspdf';
import { UserFacingError } from '../../../data/failures';
import { pdfSafe } from '../../../export/pdfSafe';
import { standardFontPdf } from '../../../export/standardFontPdf';
import { groupPlace, type CardGroup } from './cardGroups';
import { cardsDocumentTitle } from './cardsText';

const PAGE_W = 595.28;
const PAGE_H = 841.89;
const MARGIN = 26;
const INNER_W = PAGE_W / 2 - 2 * MARGIN;
const INNER_H = PAGE_H / 2 - 2 * MARGIN;
const PLACE_INDENT = 40;
const TEXT_TOP = 44;
const LINE_FACTOR = 1.3;
const TEXT_ROOM = INNER_H - 50;
const SIZES = [15, 14, 13, 12, 11, 10, 9, 8];

export const NO_CARDS_TO_PRINT = 'Der er ingen talekort at udskrive.';

interface PrintedCard {
  number: number;
  place: string;
  text: string;
}

/** The content's size and lines: the largest size whose lines fit, else 8 pt with the lines that fit, the last ending in "…". */
function fitText(pdf: jsPDF, text: string): { size: number; lines: string[] } {
  pdf.setFont('helvetica', 'normal');
  for (const size of SIZES) {
    pdf.setFontSize(size);
    const lines = pdf.splitTextToSize(text, INNER_W) as string[];
    if (lines.length * size * LINE_FACTOR <= TEXT_ROOM) return { size, lines };
  }
  const size = SIZES[SIZES.length - 1];
  pdf.setFontSize(size);
  const lines = pdf.splitTextToSize(text, INNER_W) as string[];
  // A text longer than its quarter would run over the cut line into the next card.
  const room = Math.floor(TEXT_ROOM / (size * LINE_FACTOR));
  if (lines.length <= room) return { size, lines };
  const kept = lines.slice(0, room);
  kept[room - 1] = `${kept[room - 1].replace(/\s*\S?$/, '')}…`;
  return { size, lines: kept };
}

function drawCutLines(pdf: jsPDF) {
  pdf.setDrawColor(190);
  pdf.setLineWidth(0.5);
  pdf.setLineDashPattern([4, 4], 0);
  pdf.line(PAGE_W / 2, 0, PAGE_W / 2, PAGE_H);
  pdf.line(0, PAGE_H / 2, PAGE_W, PAGE_H / 2);
  pdf.setLineDashPattern([], 0);
}

function drawCard(pdf: jsPDF, card: PrintedCard, quarter: number) {
  const left = (quarter % 2) * (PAGE_W / 2) + MARGIN;
  const top = Math.floor(quarter / 2) * (PAGE_H / 2) + MARGIN;
  pdf.setFont('helvetica', 'bold');
  pdf.setFontSize(20);
  pdf.setTextColor(30);
  pdf.text(String(card.number), left, top, { baseline: 'top' });

  pdf.setFont('helvetica', 'normal');
  pdf.setFontSize(8.5);
  pdf.setTextColor(120);
  const place = (pdf.splitTextToSize(card.place, INNER_W - PLACE_INDENT) as string[]).slice(0, 2);
  pdf.text(place, left + PLACE_INDENT, top, { baseline: 'top' });

  const { size, lines } = fitText(pdf, card.text);
  pdf.setFontSize(size);
  pdf.setTextColor(25);
  pdf.text(lines, left, top + TEXT_TOP, { baseline: 'top', lineHeightFactor: LINE_FACTOR });
}

/** The PDF's bytes; rejects with NO_CARDS_TO_PRINT when the groups hold no card. */
export function cueCardsPdf(title: string, groups: readonly CardGroup[], deckTitle: (deckId: string) => string | undefined): Uint8Array {
  const cards: PrintedCard[] = groups.flatMap((group) =>
    group.cards.map((card, index) => ({
      number: group.numberFrom + index,
      place: pdfSafe(groupPlace(group, deckTitle)),
      text: pdfSafe(card.content.trim() || '—'),
    })),
  );
  if (!cards.length) throw new UserFacingError(NO_CARDS_TO_PRINT);
  const pdf = standardFontPdf({ unit: 'pt', format: 'a4', compress: true, putOnlyUsedFonts: true });
  pdf.setProperties({ title: pdfSafe(cardsDocumentTitle(title)) });
  cards.forEach((card, index) => {
    const quarter = index % 4;
    if (quarter === 0) {
      if (index > 0) pdf.addPage();
      drawCutLines(pdf);
    }
    drawCard(pdf, card, quarter);
  });
  return new Uint8Array(pdf.output('arraybuffer'));
}
