// The deck, sheet and cue-card PDFs are made without jsPDF's text hooks:
// each writer makes its texts printable in the standard fonts first, so its
// file comes out byte for byte as a plain jsPDF document writes it, apart
// from the date and file ID, even for text in other scripts, signs and emoji.

import { jsPDF, type jsPDFOptions } from 'jspdf';
import { describe, expect, it, vi } from 'vitest';
import { groupCards } from './deck/cards/cardGroups';
import { cardRow, deckJson } from './deck/cards/cardsFixture';
import { cueCardsPdf } from './deck/cards/cueCardsPdf';
import { writeDeckPdf } from './deck/files/deckToPdf';
import { type Deck, textElement } from './deck/model/deckFormat';
import { sheetToPdf } from './sheet/files/sheetToPdf';

const made = vi.hoisted(() => ({ plain: false }));

vi.mock('../export/standardFontPdf', async (original) => {
  const real = await original<typeof import('../export/standardFontPdf')>();
  return { standardFontPdf: (options: jsPDFOptions) => (made.plain ? new jsPDF(options) : real.standardFontPdf(options)) };
});

const MIXED = 'Blåbærgrød – “citat” x² ≤ 3 € … مرحبا שלום Привет 😀 \\ (parentes)';

/** The file as text with its creation date and file ID blanked. */
function withoutDateAndId(parts: Uint8Array | Uint8Array[]): string {
  const bytes = Array.isArray(parts) ? Buffer.concat(parts) : Buffer.from(parts);
  return bytes
    .toString('latin1')
    .replace(/\/CreationDate \(D:[^)]*\)/g, '/CreationDate ()')
    .replace(/\/ID \[ <[0-9A-Fa-f]*> <[0-9A-Fa-f]*> \]/g, '/ID []');
}

function sameAsPlain(write: () => Uint8Array | Uint8Array[]): void {
  made.plain = false;
  const without = withoutDateAndId(write());
  made.plain = true;
  const plain = withoutDateAndId(write());
  made.plain = false;
  expect(without).toContain('/CreationDate ()');
  expect(without).toContain('/ID []');
  expect(without).toBe(plain);
}

const deck = (theme: Deck['theme']): Deck => ({
  v: 1,
  theme,
  slides: [
    {
      id: 's1',
      layout: 'blank',
      elements: [
        textElement({ x: 100, y: 100, w: 900, h: 400 }, { text: `${MIXED}\nAnden linje`, bold: true, italic: true, align: 'center' }),
        textElement({ x: 100, y: 600, w: 300, h: 400 }, { text: `${MIXED} ${MIXED}`, bullets: true, align: 'right' }),
      ],
    },
  ],
});

describe('the PDF writers without jsPDF text hooks', () => {
  it.each<[string, () => Uint8Array | Uint8Array[]]>([
    ['deck in Helvetica', () => writeDeckPdf(deck('light'), new Map(), new Map())],
    ['deck in Times', () => writeDeckPdf(deck('paper'), new Map(), new Map())],
    [
      'sheet with styled, aligned and wrapped cells',
      () =>
        sheetToPdf(
          { rows: [['Vare', MIXED], [`${MIXED} ${MIXED}`, '12,5']], widths: {}, fmt: { '0:0': { bold: true, italic: true }, '0:1': { align: 'center' } }, charts: [] },
          MIXED,
          'portrait',
          new Map(),
        ),
    ],
    [
      'cue cards',
      () => {
        const rows = [cardRow({ deck_id: 'p1', slide_id: 's1', content: MIXED }), cardRow({ assignment_id: 'a1', content: `${MIXED} ${MIXED} ${MIXED}` })];
        return cueCardsPdf(MIXED, groupCards(rows, [{ id: 'p1', title: MIXED, content: deckJson(['s1', MIXED]) }], []), () => MIXED);
      },
    ],
  ])('%s', (_name, write) => sameAsPlain(write));
});
