// Text out of the zip-based formats that have no reader library of their
// own here: presentations, workbooks and OpenDocument files. Each reads the
// few XML entries that hold the text and leaves formatting, formulas and
// pictures alone.

import { openZipEntries, type ZipEntries } from '../zipEntries';
import { decodeXmlEntities, elementTexts, numberedEntries, xmlElements } from './xmlText';

const SLIDE = /^ppt\/slides\/slide(\d+)\.xml$/;
const NOTES = /^ppt\/notesSlides\/notesSlide(\d+)\.xml$/;
const SHEET = /^xl\/worksheets\/sheet(\d+)\.xml$/;
const DIGITS_ONLY = /^\s*\d+\s*$/;

function entriesInOrder(zip: ZipEntries, pattern: RegExp): string[] {
  return numberedEntries(zip.names, pattern).map((name) => zip.text(name) ?? '');
}

// One line per paragraph that holds text; in speaker notes a paragraph of
// digits alone is the slide number the notes page prints, not a note.
function slideText(xml: string, isNotes: boolean): string {
  return xml
    .split('</a:p>')
    .map((piece) => decodeXmlEntities(elementTexts(piece, 'a:t', false).join('')))
    .filter((line) => line.trim() !== '' && !(isNotes && DIGITS_ONLY.test(line)))
    .join('\n');
}

/** Slide texts in slide order, then the speaker notes in the same order, with blank lines between. */
export async function pptxText(bytes: Uint8Array): Promise<string> {
  const zip = openZipEntries(bytes);
  const slides = entriesInOrder(zip, SLIDE).map((xml) => slideText(xml, false));
  const notes = entriesInOrder(zip, NOTES).map((xml) => slideText(xml, true));
  return [...slides, ...notes].join('\n\n');
}

function joinedTexts(xml: string): string {
  return decodeXmlEntities(elementTexts(xml, 't', true).join(''));
}

function cellValue(attributes: string, body: string, shared: readonly string[]): string {
  if (/\bt="s"/.test(attributes)) {
    const [index] = elementTexts(body, 'v', true);
    return shared[Number(index)] ?? '';
  }
  if (/\bt="inlineStr"/.test(attributes)) return joinedTexts(body);
  const [value] = elementTexts(body, 'v', true);
  return value === undefined ? '' : decodeXmlEntities(value);
}

/** Each row of each sheet on a line, its stored cell values joined by tabs; formulas are not evaluated. */
export async function xlsxText(bytes: Uint8Array): Promise<string> {
  const zip = openZipEntries(bytes);
  const sharedXml = zip.text('xl/sharedStrings.xml') ?? '';
  const shared = elementTexts(sharedXml, 'si', true).map(joinedTexts);
  const sheets = entriesInOrder(zip, SHEET).map((xml) =>
    Array.from(xmlElements(xml, 'row', true), (row) =>
      Array.from(xmlElements(row.body, 'c', true), (c) => cellValue(c.attributes, c.body, shared)).join('\t'),
    ).join('\n'),
  );
  return sheets.join('\n\n');
}

/** The text of an OpenDocument file's content.xml: a line per paragraph or heading; fails when it has none. */
export async function odfText(bytes: Uint8Array): Promise<string> {
  const zip = openZipEntries(bytes);
  const xml = zip.text('content.xml');
  if (xml === null) throw new Error('OpenDocument-filen har intet indhold (content.xml mangler)');
  const plain = xml
    .replace(/<\/text:(?:p|h)>|<text:line-break\s*\/>/g, '\n')
    .replace(/<text:(?:s|tab)(?:\s[^>]*)?\/>|<\/table:table-cell>/g, ' ')
    .replace(/<[^>]*>/g, '');
  return decodeXmlEntities(plain);
}
