// Reading files by kind. Groups: which reader a file goes to; the text each
// reader gives for a small file made here; damaged and oversized archives;
// PDF pages without text and the recognition limits; the text's shape.

import { inflateRawSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { extractText } from './extractText';
import { fileKind, type FileKind } from './fileKind';
import { normalizeText } from './normalizeText';
import { pdfText } from './pdfText';
import { docxEntries, pdfOf, slideXml, zipOf } from './testFiles';
import { ZIP_MAX_UNCOMPRESSED } from '../zipEntries';
import { zipBomb } from '../testZipBomb';

describe('fileKind', () => {
  it.each<[string, string, FileKind | null]>([
    ['NOTER.TXT', '', 'text'],
    ['karakterer.csv', 'application/vnd.ms-excel', 'text'],
    ['readme', 'text/plain', 'text'],
    ['scan.pdf', 'application/octet-stream', 'pdf'],
    ['uden-endelse', 'application/pdf', 'pdf'],
    ['Opgave.DOCX', '', 'docx'],
    ['gammel.doc', 'application/msword', null],
    ['slides.pptx', '', 'pptx'],
    ['budget.xlsx', '', 'xlsx'],
    ['brev.odt', '', 'odf'],
    ['regneark.ods', '', 'odf'],
    ['IMG_0001.HEIC', '', 'image'],
    ['foto', 'image/jpeg', 'image'],
    ['logo.svg', 'image/svg+xml', null],
    ['arkiv.zip', 'application/zip', null],
    ['sang.mp3', 'audio/mpeg', null],
  ])('%s (%s) is %s', (name, mime, kind) => {
    expect(fileKind(name, mime)).toBe(kind);
  });
});

const WINDOWS_1252 = new Uint8Array([0xc6, 0x62, 0x6c, 0x65, 0x20, 0x70, 0xe5, 0x20, 0xf8, 0x65, 0x6e]); // "Æble på øen"

function text(value: string): Uint8Array {
  return new TextEncoder().encode(value);
}

describe('the readers', () => {
  it.each<[string, FileKind, () => Promise<Uint8Array> | Uint8Array, string]>([
    ['a Windows-1252 text with æøå', 'text', () => WINDOWS_1252, 'Æble på øen'],
    ['a UTF-8 text', 'text', () => text('Rødgrød med fløde\n'), 'Rødgrød med fløde'],
    ['a Word document', 'docx', () => zipOf(docxEntries(['Første afsnit', 'Andet afsnit'])), 'Første afsnit\n\nAndet afsnit'],
    [
      'a presentation: slides in number order, notes without slide numbers, a digit on a slide kept',
      'pptx',
      () =>
        zipOf({
          'ppt/slides/slide10.xml': slideXml([['Tiende']]),
          'ppt/slides/slide2.xml': slideXml([['Anden ', 'slide'], ['7']]),
          'ppt/notesSlides/notesSlide2.xml': slideXml([['Husk at tale langsomt'], ['2']]),
          'ppt/slides/_rels/slide2.xml.rels': '<Relationships/>',
        }),
      'Anden slide\n7\n\nTiende\n\nHusk at tale langsomt',
    ],
    [
      'a workbook: a shared string, a number, an inline string, entities',
      'xlsx',
      () =>
        zipOf({
          'xl/sharedStrings.xml': '<sst><si><t>Navn</t></si><si><r><t xml:space="preserve">Tom &amp; </t></r><r><t>Jerry</t></r></si></sst>',
          'xl/worksheets/sheet1.xml':
            '<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>42</v></c></row>' +
            '<row r="2"/><row r="3"><c r="A3" t="s"><v>1</v></c><c r="B3"/><c r="C3" t="inlineStr"><is><t>&lt;x&gt;</t></is></c></row>' +
            '</sheetData></worksheet>',
        }),
      'Navn 42\nTom & Jerry <x>',
    ],
    [
      'an OpenDocument text with two paragraphs, a heading and a spacer',
      'odf',
      () =>
        zipOf({
          'content.xml':
            '<office:document-content><office:body><office:text><text:h>Overskrift</text:h>' +
            '<text:p>Første<text:s/>afsnit</text:p><text:p>Andet &#230;ble</text:p></office:text></office:body></office:document-content>',
        }),
      'Overskrift\nFørste afsnit\nAndet æble',
    ],
    ['a PDF with text on two pages', 'pdf', () => pdfOf(['Mitokondriet er cellens kraftværk', 'Side to handler om fotosyntese']),
      'Mitokondriet er cellens kraftværk\n\nSide to handler om fotosyntese'],
  ])('%s', async (_name, kind, bytes, expected) => {
    expect(await extractText(kind, await bytes(), '')).toBe(expected);
  });

  it('decodes XML entities with &amp; last, leaving hexadecimal references', async () => {
    const bytes = await zipOf({ 'content.xml': '<text:p>&amp;lt; &#65; &#x41; &quot;&apos;</text:p>' });
    expect(await extractText('odf', bytes, '')).toBe('&lt; A &#x41; "\'');
  });
});

describe('damaged and oversized files', () => {
  it('the bomb helper makes a zip that really inflates that far', () => {
    const bomb = zipBomb('a.xml', 2);
    const inflated = inflateRawSync(bomb.subarray(35, bomb.length - 46 - 5 - 22));
    expect(inflated.length).toBe(2 << 20);
  });

  it.each<[string, FileKind, () => Uint8Array | Promise<Uint8Array>]>([
    ['a broken zip named .docx', 'docx', () => text('PK\u0003\u0004 dette er ikke et arkiv')],
    ['a zip bomb named .docx', 'docx', () => zipBomb('word/document.xml', 1024)],
    ['a zip bomb named .pptx', 'pptx', () => zipBomb('ppt/slides/slide1.xml', 1024)],
    ['a zip bomb named .xlsx', 'xlsx', () => zipBomb('xl/worksheets/sheet1.xml', 1024)],
    ['a .docx whose entry declares 1,000 bytes and holds 3 GiB', 'docx', () => zipBomb('word/document.xml', 3072, 1000)],
    ['a .xlsx whose sheet declares 1,000 bytes and holds 3 GiB', 'xlsx', () => zipBomb('xl/worksheets/sheet1.xml', 3072, 1000)],
    ['an OpenDocument file without content.xml', 'odf', () => zipOf({ 'mimetype': 'application/vnd.oasis.opendocument.text' })],
    ['a damaged PDF', 'pdf', () => text('%PDF-1.4\nikke mere')],
  ])('%s fails', async (_name, kind, bytes) => {
    await expect(extractText(kind, await bytes(), '')).rejects.toThrow();
  });

  // Each start tag without an end tag after it used to be followed to the
  // end of the part: such a part of a few megabytes held the reader for hours.
  it.each([
    ['a sheet of rows never closed', 'xlsx', 'xl/worksheets/sheet1.xml', '<row><c t="s">'],
    ['a slide of text runs never closed', 'pptx', 'ppt/slides/slide1.xml', '<a:p><a:t>'],
  ] as const)('%s reads as no text, in one pass', async (_name, kind, part, piece) => {
    const bytes = await zipOf({ [part]: piece.repeat(400_000) });
    expect(await extractText(kind, bytes, '')).toBe('');
  });

  it('refuses a bomb by its declared size, before inflating anything', async () => {
    expect(1024 * (1 << 20)).toBeGreaterThan(ZIP_MAX_UNCOMPRESSED);
    await expect(extractText('docx', zipBomb('word/document.xml', 1024), '')).rejects.toThrow(/pakker ud til mere end/);
  });
});

describe('PDF pages without text', () => {
  it('recognises a page of 19 characters and keeps the longer text, never one of 20', async () => {
    const recognised: number[] = [];
    const read = await pdfText(pdfOf(['Nitten tegn på side', 'Tyve tegn på siden!!', null]), async (page) => {
      recognised.push(page.pageNumber);
      return page.pageNumber === 1 ? 'kort' : 'Genkendt tekst fra en scannet side';
    });
    expect(recognised).toEqual([1, 3]);
    expect(read).toBe('Nitten tegn på side\n\nTyve tegn på siden!!\n\nGenkendt tekst fra en scannet side');
  });

  it('recognises the first 40 pages of a 50-page scan and no more', async () => {
    const recognised: number[] = [];
    const read = await pdfText(pdfOf(Array(50).fill(null)), async (page) => {
      recognised.push(page.pageNumber);
      return `Side ${page.pageNumber} læst`;
    });
    expect(recognised).toEqual(Array.from({ length: 40 }, (_, index) => index + 1));
    expect(normalizeText(read).split('\n\n')).toHaveLength(40);
  });

  it('stops reading once the collected text reaches 500,000 characters', async () => {
    // 140 lines of 100 characters: 14,100 characters a page, so page 36 passes the limit.
    const page = Array(140).fill('ord '.repeat(25)).join('\n');
    const read = await pdfText(pdfOf([...Array(36).fill(page), 'Side 37']), async () => '');
    expect(read).not.toContain('Side 37');
    expect(read.split('\n\n')).toHaveLength(36);
  });

  it('fails the whole document when one recognition fails', async () => {
    await expect(pdfText(pdfOf(['Der står nok tekst på denne side', null]), async () => {
      throw new Error('motoren stoppede');
    })).rejects.toThrow('motoren stoppede');
  });

  it('stops when told to, while a page is read and before it begins', async () => {
    const controller = new AbortController();
    const reading = pdfText(pdfOf([null, 'Side 2']), async () => {
      controller.abort(new Error('tiden er gået'));
      return new Promise<string>(() => undefined);
    }, controller.signal);
    await expect(reading).rejects.toThrow('tiden er gået');
    await expect(pdfText(pdfOf(['Side 1']), undefined, controller.signal)).rejects.toThrow('tiden er gået');
  });
});

describe('normalizeText', () => {
  it.each([
    ['blanks and tabs', 'a  \t b\t\tc', 'a b c'],
    ['three empty lines between paragraphs', 'Første\n\n\n\nAndet', 'Første\n\nAndet'],
    ['one blank line stays', 'Første\n\nAndet', 'Første\n\nAndet'],
    ['the ends', ' \n\t Tekst \n ', 'Tekst'],
  ])('%s', (_name, input, expected) => {
    expect(normalizeText(input)).toBe(expected);
  });
});
