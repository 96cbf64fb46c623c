// The export document as a Word file: real title and heading styles, list
// numbering, tables, pictures and a page-number footer; line breaking and
// pagination are left to the word processor. All text is cleaned of what XML
// cannot hold, so Word never refuses the file.

import {
  AlignmentType,
  BorderStyle,
  Document,
  ExternalHyperlink,
  Footer,
  ImageRun,
  LevelFormat,
  LineRuleType,
  Packer,
  PageNumber,
  Paragraph,
  ShadingType,
  Table,
  TableCell,
  TableRow,
  TextRun,
  WidthType,
  type ParagraphChild,
} from 'docx';
import JSZip from 'jszip';
import type { ExportBlock, ExportDocument, ExportPictures, ExportRun } from './exportDocument';
import { xmlSafe } from './xmlSafe';

const CODE_FONT = 'Courier New';
const HEADINGS = { 1: 'Heading1', 2: 'Heading2', 3: 'Heading3' } as const;

/** Text XML 1.0 can hold (the Word writer's name for it). */
export const docxSafe = xmlSafe;

interface RunOptions {
  bold?: boolean;
  size?: number;
}

function textRuns(run: ExportRun, options: RunOptions, inLink: boolean): TextRun[] {
  return docxSafe(run.text)
    .split('\n')
    .map(
      (piece, index) =>
        new TextRun({
          text: piece,
          break: index > 0 ? 1 : undefined,
          bold: options.bold || run.bold || undefined,
          italics: run.italic || undefined,
          size: options.size,
          ...(inLink
            ? { style: 'Hyperlink' }
            : {
                underline: run.underline ? { type: 'single' } : undefined,
                strike: run.strike || undefined,
                font: run.code ? CODE_FONT : undefined,
              }),
        }),
    );
}

function runsOf(runs: readonly ExportRun[], options: RunOptions = {}): ParagraphChild[] {
  return runs.flatMap((run): ParagraphChild[] =>
    run.link ? [new ExternalHyperlink({ link: run.link, children: textRuns(run, options, true) })] : textRuns(run, options, false),
  );
}

const PLACEHOLDER_PREFIX = 'tavrun-picture:';

class Writer {
  private lists = 0;
  /** Placeholder text → the picture's bytes, put in after the package is made. */
  readonly media = new Map<string, Uint8Array>();

  constructor(private readonly pictures: ExportPictures) {}

  blocks(blocks: readonly ExportBlock[], depth: number): Array<Paragraph | Table> {
    return blocks.flatMap((block) => this.block(block, depth));
  }

  block(block: ExportBlock, depth: number): Array<Paragraph | Table> {
    switch (block.t) {
      case 'p':
        return [new Paragraph({ children: runsOf(block.runs), spacing: { after: 120 }, indent: depth > 0 ? { left: 360 * depth } : undefined })];
      case 'h':
        return [new Paragraph({ style: HEADINGS[block.level], children: runsOf(block.runs), spacing: { before: 240, after: 120 }, keepNext: true })];
      case 'list': {
        this.lists += 1;
        const instance = this.lists;
        const level = Math.min(depth, 3);
        return block.items.flatMap((item) => {
          const [first, ...rest] = item.blocks;
          const runs = first?.t === 'p' ? first.runs : [];
          const after = first?.t === 'p' ? rest : item.blocks;
          const task = item.checked !== undefined;
          const paragraph = new Paragraph({
            children: runsOf(task ? [{ text: item.checked ? '☑ ' : '☐ ' }, ...runs] : runs),
            spacing: { after: 60 },
            ...(task
              ? { indent: { left: 720, hanging: 360 } }
              : { numbering: { reference: block.ordered ? 'ol' : 'ul', level, instance } }),
          });
          return [paragraph, ...this.blocks(after, depth + 1)];
        });
      }
      case 'quote':
        return this.blocks(block.blocks, depth + 1);
      case 'code':
        return [
          ...docxSafe(block.text)
            .split('\n')
            .map(
              (line) =>
                new Paragraph({
                  children: [new TextRun({ text: line, font: CODE_FONT, size: 19 })],
                  spacing: { after: 0 },
                  shading: { type: ShadingType.CLEAR, fill: 'F1F3F5', color: 'auto' },
                }),
            ),
          new Paragraph({ spacing: { after: 120 } }),
        ];
      case 'hr':
        return [
          new Paragraph({
            border: { bottom: { style: BorderStyle.SINGLE, size: 6, color: 'C8CDD4', space: 1 } },
            spacing: { after: 160 },
          }),
        ];
      case 'image':
        return [this.image(block.attachment, block.alt)];
      case 'bibliography':
        return block.entries.map((entry) => new Paragraph({ children: runsOf(entry), spacing: { after: 120 }, indent: { left: 720, hanging: 720 } }));
      case 'table':
        return [this.table(block.rows), new Paragraph({ spacing: { after: 120 } })];
    }
  }

  image(attachment: string, alt: string): Paragraph {
    const picture = this.pictures.get(attachment);
    if (!picture) return new Paragraph({ children: [new TextRun({ text: docxSafe(`[Billede: ${alt || 'mangler'}]`), italics: true })] });
    const scale = Math.min(1, 560 / picture.w, 420 / picture.h);
    const name = docxSafe(alt) || 'Billede';
    return new Paragraph({
      spacing: { after: 160 },
      children: [
        new ImageRun({
          type: picture.type === 'JPEG' ? 'jpg' : 'png',
          data: this.placeholder(attachment, picture.bytes),
          transformation: { width: Math.max(1, Math.round(picture.w * scale)), height: Math.max(1, Math.round(picture.h * scale)) },
          altText: { name, description: name, title: name },
        }),
      ],
    });
  }

  /**
   * The package gets a few bytes naming the picture; its real bytes go in
   * afterwards, stored as they are. The library would hash them and deflate
   * them again in one blocking step, which for twenty photos froze the
   * window for seconds and gained nothing on data already compressed.
   */
  placeholder(attachment: string, bytes: Uint8Array): Uint8Array {
    // One per picture: a picture shown twice is one file in the package.
    const text = `${PLACEHOLDER_PREFIX}${attachment}`;
    this.media.set(text, bytes);
    return new TextEncoder().encode(text);
  }

  table(rows: Extract<ExportBlock, { t: 'table' }>['rows']): Table {
    const columns = Math.max(1, ...rows.map((row) => row.length));
    return new Table({
      width: { size: 100, type: WidthType.PERCENTAGE },
      rows: rows.map(
        (row) =>
          new TableRow({
            children: Array.from({ length: columns }, (_, column) => {
              const cell = row[column];
              const paragraphs = cell ? this.blocks(cell.blocks, 0).filter((child): child is Paragraph => child instanceof Paragraph) : [];
              return new TableCell({
                children: paragraphs.length ? paragraphs : [new Paragraph({})],
                shading: cell?.header ? { type: ShadingType.CLEAR, fill: 'EEF1F5', color: 'auto' } : undefined,
                margins: { top: 60, bottom: 60, left: 100, right: 100 },
              });
            }),
          }),
      ),
    });
  }
}

function numberingLevels(text: (level: number) => string, format: (typeof LevelFormat)[keyof typeof LevelFormat]) {
  return [0, 1, 2, 3].map((level) => ({
    level,
    format,
    text: text(level),
    alignment: AlignmentType.LEFT,
    style: { paragraph: { indent: { left: 720 + 360 * level, hanging: 360 } } },
  }));
}

const HEADING_RUN = { bold: true, font: 'Arial' };

export async function docToDocx(doc: ExportDocument, pictures: ExportPictures): Promise<Uint8Array> {
  const writer = new Writer(pictures);
  const title = docxSafe(doc.title);
  const heading = (level: 1 | 2 | 3, size: number) => ({
    id: HEADINGS[level],
    name: `Heading ${level}`,
    basedOn: 'Normal',
    next: 'Normal',
    quickFormat: true,
    run: { ...HEADING_RUN, size },
  });
  const file = new Document({
    creator: 'TAVRUN',
    lastModifiedBy: 'TAVRUN',
    title,
    styles: {
      default: {
        document: { run: { font: 'Arial', size: 22, language: { value: 'da-DK' } }, paragraph: { spacing: { line: 320, lineRule: LineRuleType.AUTO } } },
      },
      paragraphStyles: [
        { id: 'Title', name: 'Title', basedOn: 'Normal', next: 'Normal', run: { ...HEADING_RUN, size: 48 } },
        heading(1, 40),
        heading(2, 32),
        heading(3, 26),
      ],
      characterStyles: [{ id: 'Hyperlink', name: 'Hyperlink', run: { color: '145AAA', underline: { type: 'single' } } }],
    },
    numbering: {
      config: [
        { reference: 'ul', levels: numberingLevels((level) => ['•', '◦', '▪', '•'][level], LevelFormat.BULLET) },
        { reference: 'ol', levels: numberingLevels((level) => `%${level + 1}.`, LevelFormat.DECIMAL) },
      ],
    },
    sections: [
      {
        properties: { page: { margin: { top: 1440, right: 1440, bottom: 1440, left: 1440 } } },
        footers: {
          default: new Footer({
            children: [
              new Paragraph({
                alignment: AlignmentType.CENTER,
                children: [new TextRun({ children: [PageNumber.CURRENT], size: 18, color: '78808A' })],
              }),
            ],
          }),
        },
        children: [
          new Paragraph({ style: 'Title', children: [new TextRun(title)], spacing: { after: doc.subtitle ? 80 : 240 } }),
          ...(doc.subtitle
            ? [new Paragraph({ children: [new TextRun({ text: docxSafe(doc.subtitle), color: '646C76' })], spacing: { after: 280 } })]
            : []),
          ...writer.blocks(doc.blocks, 0),
        ],
      },
    ],
  });
  return withPictures(new Uint8Array(await Packer.toArrayBuffer(file)), writer.media);
}

/** The package with each placeholder media file replaced by its picture, stored uncompressed. */
async function withPictures(bytes: Uint8Array, media: ReadonlyMap<string, Uint8Array>): Promise<Uint8Array> {
  if (media.size === 0) return bytes;
  const zip = await JSZip.loadAsync(bytes);
  const decoder = new TextDecoder();
  for (const path of Object.keys(zip.files).filter((name) => name.startsWith('word/media/') && !zip.files[name].dir)) {
    const picture = media.get(decoder.decode(await zip.files[path].async('uint8array')));
    if (picture) zip.file(path, picture, { compression: 'STORE', createFolders: false });
  }
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE', compressionOptions: { level: 6 } });
}
