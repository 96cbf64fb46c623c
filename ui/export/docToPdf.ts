// The export document on A4 pages with the PDF's own Helvetica and Courier:
// a top-to-bottom flow with our own line breaking, page breaks, lists,
// tables, pictures and a page number on every page. Sizes are PDF points.

import type { jsPDF } from 'jspdf';
import type { ExportBlock, ExportDocument, ExportPicture, ExportRun } from './exportDocument';
import { PdfPictures } from './pdfPictures';
import { pdfSafe } from './pdfSafe';
import { standardFontPdf } from './standardFontPdf';

const PAGE_W = 595.28;
const PAGE_H = 841.89;
const MARGIN = 62;
const TEXT_W = PAGE_W - 2 * MARGIN;
const BOTTOM = PAGE_H - MARGIN - 6;
const BODY = 11;
const LINE = 1.45;
const HEADING_SIZE = { 1: 20, 2: 16, 3: 13 } as const;
type Rgb = [number, number, number];
const TEXT_COLOUR: Rgb = [20, 24, 28];
const LINK_COLOUR: Rgb = [20, 90, 170];
const SUBTITLE_COLOUR: Rgb = [100, 108, 118];
const RULE_COLOUR: Rgb = [190, 196, 204];
const CELL_SIZE = 10;
const CELL_PAD = 4;
const CELL_LINE = CELL_SIZE * LINE;

type Style = 'normal' | 'bold' | 'italic' | 'bolditalic';

/** How a run's text looks; one per run, shared by all its tokens. */
interface Look {
  font: 'helvetica' | 'courier';
  style: Style;
  size: number;
  underline: boolean;
  strike: boolean;
  link?: string;
}

interface Token {
  kind: 'word' | 'space' | 'break';
  text: string;
  width: number;
  look: Look;
}

interface ParagraphOptions {
  size?: number;
  bold?: boolean;
  bullet?: string;
  colour?: Rgb;
  after?: number;
  keepNext?: number;
}

function styleOf(bold: boolean, italic: boolean): Style {
  if (bold && italic) return 'bolditalic';
  return bold ? 'bold' : italic ? 'italic' : 'normal';
}

class Layout {
  readonly pdf: jsPDF;
  y = MARGIN;

  constructor(
    private readonly pictures: Map<string, ExportPicture>,
    readonly drawn: PdfPictures,
  ) {
    this.pdf = drawn.pdf;
  }

  /** Text widths by font, style and size, then by text. */
  private readonly widths = new Map<string, Map<string, number>>();

  /**
   * A measure of texts in `look`, cached: a long text repeats its words, and
   * each measurement costs a font switch. Asked once a run, so the words
   * are looked up by themselves, not by a key made anew for each.
   */
  measurer(look: Look): (text: string) => number {
    const lookKey = `${look.font} ${look.style} ${look.size}`;
    let known = this.widths.get(lookKey);
    if (!known) {
      known = new Map();
      this.widths.set(lookKey, known);
    }
    const widths = known;
    return (text) => {
      let width = widths.get(text);
      if (width === undefined) {
        this.pdf.setFont(look.font, look.style);
        this.pdf.setFontSize(look.size);
        width = this.pdf.getTextWidth(text);
        widths.set(text, width);
      }
      return width;
    };
  }

  tokens(runs: readonly ExportRun[], size: number, forceBold = false): Token[] {
    const out: Token[] = [];
    for (const run of runs) {
      // The look is shared, not copied into each token: a token is small, and
      // 100 pages of words make no more of them for the collector than needed.
      const look: Look = {
        font: run.code ? 'courier' : 'helvetica',
        style: styleOf(forceBold || !!run.bold, !!run.italic),
        size,
        underline: !!run.underline || !!run.link,
        strike: !!run.strike,
        link: run.link,
      };
      const measure = this.measurer(look);
      const space = measure(' ');
      for (const piece of pdfSafe(run.text).match(/\n|[ \t]+|[^\n \t]+/g) ?? []) {
        if (piece === '\n') out.push({ kind: 'break', text: '', width: 0, look });
        else if (piece[0] === ' ' || piece[0] === '\t') out.push({ kind: 'space', text: ' ', width: space, look });
        else out.push({ kind: 'word', text: piece, width: measure(piece), look });
      }
    }
    return out;
  }

  lines(tokens: readonly Token[], width: number): Token[][] {
    const lines: Token[][] = [[]];
    let used = 0;
    const trimEnd = (line: Token[]) => {
      while (line.length && line[line.length - 1].kind === 'space') line.pop();
    };
    for (const token of tokens) {
      let line = lines[lines.length - 1];
      if (token.kind === 'break') {
        trimEnd(line);
        lines.push([]);
        used = 0;
        continue;
      }
      if (token.kind === 'space' && line.length === 0) continue;
      if (token.kind === 'word' && line.length > 0 && used + token.width > width) {
        trimEnd(line);
        line = [];
        lines.push(line);
        used = 0;
      }
      line.push(token);
      used += token.width;
    }
    trimEnd(lines[lines.length - 1]);
    return lines;
  }

  /**
   * Draws a line: neighbouring tokens of one look are drawn as one text, so
   * the page holds a few text objects per line rather than one per word.
   */
  drawLine(line: readonly Token[], x: number, baseline: number, colour: Rgb = TEXT_COLOUR): void {
    const pdf = this.pdf;
    let at = x;
    let index = 0;
    while (index < line.length) {
      const first = line[index];
      let end = index + 1;
      while (end < line.length && sameLook(line[end], first)) end += 1;
      const pieces = line.slice(index, end);
      const width = pieces.reduce((sum, token) => sum + token.width, 0);
      const text = pieces.map((token) => token.text).join('');
      if (text.trim()) {
        const { font, style, size, underline, strike, link } = first.look;
        const tint = link ? LINK_COLOUR : colour;
        pdf.setFont(font, style);
        pdf.setFontSize(size);
        pdf.setTextColor(...tint);
        pdf.text(text, at, baseline);
        if (underline || strike) {
          pdf.setLineWidth(0.5);
          pdf.setDrawColor(...tint);
        }
        if (underline) pdf.line(at, baseline + 1.5, at + width, baseline + 1.5);
        if (strike) pdf.line(at, baseline - 0.3 * size, at + width, baseline - 0.3 * size);
        if (link) pdf.link(at, baseline - size, width, size + 3, { url: link });
      }
      at += width;
      index = end;
    }
  }

  newPage(): void {
    this.pdf.addPage();
    this.y = MARGIN;
  }

  /** Starts a new page when `height` does not fit above the bottom. */
  room(height: number): void {
    if (this.y + height > BOTTOM) this.newPage();
  }

  paragraph(runs: readonly ExportRun[], x: number, width: number, options: ParagraphOptions = {}): void {
    const size = options.size ?? BODY;
    const lineHeight = size * LINE;
    const lines = this.lines(this.tokens(runs, size, options.bold), width);
    this.room(lineHeight + (options.keepNext ?? 0));
    lines.forEach((line, index) => {
      this.room(lineHeight);
      const baseline = this.y + size;
      if (index === 0 && options.bullet) {
        this.pdf.setFont('helvetica', 'normal');
        this.pdf.setFontSize(size);
        this.pdf.setTextColor(...TEXT_COLOUR);
        this.pdf.text(options.bullet, x - 16, baseline);
      }
      this.drawLine(line, x, baseline, options.colour);
      this.y += lineHeight;
    });
    this.y += options.after ?? 6;
  }

  blocks(blocks: readonly ExportBlock[], x: number, width: number): void {
    for (const block of blocks) this.block(block, x, width);
  }

  block(block: ExportBlock, x: number, width: number): void {
    switch (block.t) {
      case 'p':
        this.paragraph(block.runs, x, width);
        break;
      case 'h':
        this.y += block.level === 1 ? 8 : 6;
        this.paragraph(block.runs, x, width, { size: HEADING_SIZE[block.level], bold: true, after: 6, keepNext: 40 });
        break;
      case 'list':
        block.items.forEach((item, index) => {
          const marker = item.checked !== undefined ? (item.checked ? '[x]' : '[ ]') : block.ordered ? `${index + 1}.` : '•';
          const [first, ...rest] = item.blocks;
          if (first?.t === 'p') {
            this.paragraph(first.runs, x + 20, width - 20, { bullet: marker, after: 2 });
            this.blocks(rest, x + 20, width - 20);
          } else {
            this.paragraph([], x + 20, width - 20, { bullet: marker, after: 0 });
            this.blocks(item.blocks, x + 20, width - 20);
          }
        });
        this.y += 4;
        break;
      case 'quote': {
        const page = this.pdf.getNumberOfPages();
        const top = this.y;
        this.blocks(block.blocks, x + 16, width - 16);
        if (this.pdf.getNumberOfPages() === page && this.y - 6 > top) {
          this.pdf.setFillColor(...RULE_COLOUR);
          this.pdf.rect(x + 4, top, 2, this.y - 6 - top, 'F');
        }
        break;
      }
      case 'code':
        for (const line of pdfSafe(block.text).split('\n')) {
          this.paragraph([{ text: line || ' ', code: true }], x + 8, width - 8, { size: 9.5, after: 0 });
        }
        this.y += 6;
        break;
      case 'hr':
        this.room(14);
        this.pdf.setLineWidth(0.7);
        this.pdf.setDrawColor(200, 205, 212);
        this.pdf.line(x, this.y + 4, x + width, this.y + 4);
        this.y += 14;
        break;
      case 'image':
        this.image(block.attachment, block.alt, x, width);
        break;
      case 'bibliography':
        for (const entry of block.entries) this.paragraph(entry, x + 18, width - 18, { bullet: '', after: 6 });
        break;
      case 'table':
        this.table(block.rows, x, width);
        break;
    }
  }

  image(attachment: string, alt: string, x: number, width: number): void {
    const picture = this.pictures.get(attachment);
    if (!picture) {
      this.paragraph([{ text: `[Billede: ${alt || 'mangler'}]`, italic: true }], x, width);
      return;
    }
    const scale = Math.min(0.75, width / picture.w, 320 / picture.h);
    const w = picture.w * scale;
    const h = picture.h * scale;
    this.room(h + 8);
    // Named by its attachment, a picture goes into the document once however
    // often it is shown, and the caller's copy of its bytes is let go as soon
    // as the document holds it: a photo-heavy export keeps no second copy.
    this.drawn.draw(attachment, picture, x, this.y, w, h);
    if (picture.bytes.length > 0) this.pictures.set(attachment, { ...picture, bytes: new Uint8Array(0) });
    this.y += h + 10;
  }

  table(rows: Extract<ExportBlock, { t: 'table' }>['rows'], x: number, width: number): void {
    const columns = Math.max(1, ...rows.map((row) => row.length));
    const cellW = width / columns;
    for (const row of rows) {
      const cells = row.map((cell) => this.lines(this.tokens(cellRuns(cell.blocks), CELL_SIZE, cell.header), cellW - 2 * CELL_PAD));
      const tallest = Math.max(1, ...cells.map((lines) => lines.length));
      const height = tallest * CELL_LINE + 2 * CELL_PAD;
      if (height <= BOTTOM - MARGIN) {
        this.room(height);
        this.rowSlice(row, cells, 0, tallest, x, cellW);
        continue;
      }
      // A row taller than a page goes on in slices, so nothing runs off the page.
      let from = 0;
      while (from < tallest) {
        let fit = Math.floor((BOTTOM - this.y - 2 * CELL_PAD) / CELL_LINE);
        if (fit < 1) {
          this.newPage();
          fit = Math.floor((BOTTOM - this.y - 2 * CELL_PAD) / CELL_LINE);
        }
        const count = Math.min(fit, tallest - from);
        this.rowSlice(row, cells, from, count, x, cellW);
        from += count;
        if (from < tallest) this.newPage();
      }
    }
    this.y += 10;
  }

  /** Lines [from, from + count) of each cell of one row, with fills and borders. */
  rowSlice(row: ReadonlyArray<{ header: boolean }>, cells: Token[][][], from: number, count: number, x: number, cellW: number): void {
    const height = count * CELL_LINE + 2 * CELL_PAD;
    row.forEach((cell, column) => {
      const left = x + column * cellW;
      if (cell.header) {
        this.pdf.setFillColor(238, 241, 245);
        this.pdf.rect(left, this.y, cellW, height, 'F');
      }
      this.pdf.setLineWidth(0.6);
      this.pdf.setDrawColor(...RULE_COLOUR);
      this.pdf.rect(left, this.y, cellW, height, 'S');
      cells[column].slice(from, from + count).forEach((line, index) => {
        this.drawLine(line, left + CELL_PAD, this.y + CELL_PAD + CELL_SIZE + index * CELL_LINE);
      });
    });
    this.y += height;
  }
}

function sameLook({ look: a }: Token, { look: b }: Token): boolean {
  return a === b || (a.font === b.font && a.style === b.style && a.size === b.size && a.underline === b.underline && a.strike === b.strike && a.link === b.link);
}

/** A cell's blocks as one run list; blocks a cell cannot show are left out. */
function cellRuns(blocks: readonly ExportBlock[]): ExportRun[] {
  const parts: ExportRun[][] = [];
  for (const block of blocks) {
    if (block.t === 'p' || block.t === 'h') parts.push(block.runs);
    else if (block.t === 'list') {
      const items: ExportRun[] = [];
      block.items.forEach((item, index) => {
        if (index > 0) items.push({ text: '\n' });
        const first = item.blocks[0];
        items.push({ text: '• ' }, ...(first && (first.t === 'p' || first.t === 'h') ? first.runs : []));
      });
      parts.push(items);
    } else if (block.t === 'quote') parts.push(cellRuns(block.blocks));
    else if (block.t === 'code') parts.push([{ text: block.text, code: true }]);
  }
  return parts.flatMap((runs, index) => (index > 0 ? [{ text: '\n' }, ...runs] : runs));
}

/** A new document PDF, to add pictures to before its pages are laid out. */
export function docPdfPictures(): PdfPictures {
  return new PdfPictures(standardFontPdf({ unit: 'pt', format: 'a4', compress: true, putOnlyUsedFonts: true }));
}

/**
 * The document as the PDF file's parts in order. Takes the pictures' bytes:
 * each entry of `pictures` is emptied once it is in the document; `drawn`
 * may hold pictures added ahead.
 */
export function docToPdf(doc: ExportDocument, pictures: Map<string, ExportPicture>, drawn = docPdfPictures()): Uint8Array[] {
  const layout = new Layout(pictures, drawn);
  const pdf = layout.pdf;
  pdf.setProperties({ title: doc.title });
  layout.paragraph([{ text: doc.title }], MARGIN, TEXT_W, { size: 24, bold: true, after: doc.subtitle ? 4 : 14 });
  if (doc.subtitle) layout.paragraph([{ text: doc.subtitle }], MARGIN, TEXT_W, { colour: SUBTITLE_COLOUR, after: 16 });
  layout.blocks(doc.blocks, MARGIN, TEXT_W);
  const pages = pdf.getNumberOfPages();
  for (let page = 1; page <= pages; page += 1) {
    pdf.setPage(page);
    pdf.setFont('helvetica', 'normal');
    pdf.setFontSize(9);
    pdf.setTextColor(120, 126, 134);
    pdf.text(String(page), PAGE_W / 2, PAGE_H - 30, { align: 'center' });
  }
  return layout.drawn.output();
}
