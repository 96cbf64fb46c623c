// The PowerPoint file as other programs read it. Groups: the package (wide
// slides, one slide part each, title), texts (sizes, fonts, native
// bullets), control characters left out, speaker notes from the cards,
// native charts and their options, pictures (stored once, cover and
// contain, a missing one left out), and
// LibreOffice Impress opening the file: every slide a page with its texts,
// the charts drawn from their data, the cards as the slides' notes.

import JSZip from 'jszip';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment } from '../../../data/attachments';
import { useTestDatabase } from '../../../data/testing';
import { useMemoryAttachmentStore } from '../../../data/testAttachments';
import { makeTree } from '../../../data/testTree';
import { pngFile, pngOf } from '../../../export/exportFixture';
import { convertWithLibreOffice } from '../../testLibreOffice';
import type { ChartType } from '../../sheet/sheetContent';
import type { ChartData } from '../../sheet/charts/chartData';
import { type Deck, imageElement, type SlideElement, shapeElement, type ThemeId, textElement } from '../model/deckFormat';
import { deckToPptx, writeDeckPptx } from './deckToPptx';

const box = { x: 120, y: 90, w: 960, h: 540 };

function deckOf(slides: SlideElement[][], theme: ThemeId = 'light'): Deck {
  return { v: 1, theme, slides: slides.map((elements, index) => ({ id: `s${index + 1}`, layout: 'blank', elements })) };
}

function chart(type: ChartType, data: ChartData, title = ''): SlideElement {
  return { id: `c-${type}`, type: 'chart', ...box, chart: type, title, data, source: null };
}

async function unzip(parts: Uint8Array[]) {
  const zip = await JSZip.loadAsync(Buffer.concat(parts));
  // Spaces between tags dropped, line ends read as an XML reader reads them.
  const text = async (name: string) => (await zip.file(name)!.async('string')).replace(/>\s+</g, '><').replace(/\r\n?/g, '\n');
  const names = (pattern: RegExp) => Object.keys(zip.files).filter((name) => pattern.test(name)).sort();
  return { zip, text, names };
}

const written = (deck: Deck, cards: Array<{ slide_id: string | null; content: string }> = [], pictures = new Map()) =>
  writeDeckPptx(deck, 'Fotosyntese', cards, pictures);

/** The texts of a part's paragraphs, one line each, entities read back. */
const paragraphs = (xml: string) =>
  [...xml.matchAll(/<a:p>([\s\S]*?)<\/a:p>/g)].map(([, inner]) =>
    [...inner.matchAll(/<a:t>([^<]*)<\/a:t>/g)].map(([, t]) => t.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&')).join(''),
  );

describe('the package', () => {
  it('holds one wide slide part per slide and the title', async () => {
    const deck = deckOf([[textElement(box, { text: 'En' })], [textElement(box, { text: 'To' })], [shapeElement(box)]]);
    const { text, names } = await unzip(await written(deck));
    expect(names(/^ppt\/slides\/slide\d+\.xml$/)).toEqual(['ppt/slides/slide1.xml', 'ppt/slides/slide2.xml', 'ppt/slides/slide3.xml']);
    expect(await text('ppt/presentation.xml')).toContain('<p:sldSz cx="12192000" cy="6858000"/>');
    expect(await text('docProps/core.xml')).toContain('<dc:title>Fotosyntese</dc:title>');
  });

  it('paints the theme background and shapes without a line, a rectangle rounded', async () => {
    const ellipse = { ...shapeElement(box, 'ellipse'), fill: '#00aa11' };
    const { text } = await unzip(await written(deckOf([[shapeElement(box), ellipse]], 'ocean')));
    const slide = await text('ppt/slides/slide1.xml');
    expect(slide).toMatch(/<p:bg><p:bgPr><a:solidFill><a:srgbClr val="123A5A"\/>/);
    // The corner: 0.04 in of the 3.75 in high shape, in the shape's own 1/100000 units.
    expect(slide).toContain('prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 1067"/></a:avLst></a:prstGeom><a:solidFill><a:srgbClr val="F2C14E"/></a:solidFill><a:ln></a:ln></p:spPr>');
    expect(slide).toContain('prst="ellipse"><a:avLst></a:avLst></a:prstGeom><a:solidFill><a:srgbClr val="00AA11"/></a:solidFill><a:ln></a:ln></p:spPr>');
    // 120 px = 120/144 in = 762000 EMU.
    expect(slide).toContain('<a:off x="762000" y="571500"/><a:ext cx="6096000" cy="3429000"/>');
  });
});

describe('texts', () => {
  it.each([
    ['a size-40 sans text', 'light', { size: 40 }, ['sz="2000"', 'typeface="Arial"']],
    ['a size-96 bold italic serif text', 'paper', { size: 96, bold: true, italic: true }, ['sz="4800" b="1" i="1"', 'typeface="Georgia"']],
    ['a centred title in its theme colour', 'dark', { role: 'title', align: 'center' }, ['algn="ctr"', '<a:srgbClr val="FFFFFF"/>']],
  ] as const)('%s', async (_name, theme, fields, expected) => {
    const { text } = await unzip(await written(deckOf([[textElement(box, { text: 'Klorofyl', ...fields })]], theme)));
    const slide = await text('ppt/slides/slide1.xml');
    for (const piece of expected) expect(slide).toContain(piece);
    expect(slide).toContain('<a:bodyPr wrap="square" lIns="0" tIns="0" rIns="0" bIns="0" rtlCol="0" anchor="t">');
    expect(slide).toContain('<a:lnSpc><a:spcPct val="125000"/></a:lnSpc>');
  });

  it('makes each line a paragraph with a native bullet, blank lines without', async () => {
    const element = textElement(box, { text: 'Lys\n\nVand & CO₂', size: 40, bullets: true });
    const slide = await (await unzip(await written(deckOf([[element]])))).text('ppt/slides/slide1.xml');
    expect(paragraphs(slide)).toEqual(['Lys', '', 'Vand & CO₂']);
    // The bullet is the program's own, indented 40 × 0.6 × 0.5 = 12 pt, never a "•" typed into the text.
    expect(slide.match(/<a:pPr algn="l" marL="152400" indent="-152400">.*?<a:buChar char="&#x2022;"\/>/g)).toHaveLength(2);
    expect(slide).not.toContain('<a:t>•');
    expect(slide.match(/<a:buNone\/>/g)).toHaveLength(1);
  });
});

describe('texts XML cannot hold', () => {
  it('leaves control characters out of every part, and keeps the rest of the text', async () => {
    const deck = deckOf([
      [
        textElement(box, { text: 'Side en\fside to\u0001' }),
        chart('column', { categories: ['Jan\u000b', 'Feb'], series: [{ name: 'Salg\u0002', values: [1, 2] }] }, 'Titel\u0003'),
      ],
    ]);
    const { zip, text } = await unzip(await writeDeckPptx(deck, 'Fremlæggelse\u0007', [{ slide_id: 's1', content: 'Kort\fet' }], new Map()));
    const parts = Object.keys(zip.files).filter((name) => name.endsWith('.xml'));
    for (const name of parts) expect(await text(name), name).not.toMatch(/[\u0000-\u0008\u000b\u000c\u000e-\u001f]/);
    expect(paragraphs(await text('ppt/slides/slide1.xml'))).toContain('Side enside to');
    const chartXml = await text(parts.find((name) => /^ppt\/charts\/chart\d+\.xml$/.test(name))!);
    for (const piece of ['<c:v>Jan</c:v>', '<c:v>Salg</c:v>', '<a:t>Titel</a:t>']) expect(chartXml).toContain(piece);
    expect(await text('ppt/notesSlides/notesSlide1.xml')).toContain('<a:t>Kortet</a:t>');
    expect(await text('docProps/core.xml')).toContain('<dc:title>Fremlæggelse</dc:title>');
  });
});

describe('speaker notes', () => {
  const deck = deckOf([[textElement(box, { text: 'Et' })], [textElement(box, { text: 'To' })], [textElement(box, { text: 'Tre' })]]);

  it.each([
    ['three cards, the middle one empty', [{ slide_id: 's1', content: ' Start ' }, { slide_id: 's1', content: '  ' }, { slide_id: 's1', content: 'Slut' }], ['Start', '', 'Slut'], null],
    ['cards of another slide and of a deleted one', [{ slide_id: 's2', content: 'Anden' }, { slide_id: 'gone', content: 'Væk' }, { slide_id: null, content: 'Løs' }], null, ['Anden']],
    ['a card kept in its given order', [{ slide_id: 's2', content: 'B' }, { slide_id: 's2', content: 'A' }], null, ['B', '', 'A']],
  ])('%s', async (_name, cards, first, second) => {
    const { text, names } = await unzip(await written(deck, cards));
    expect(names(/^ppt\/notesSlides\/notesSlide\d+\.xml$/)).toHaveLength(3);
    const notesOf = async (n: number) => {
      const xml = await text(`ppt/notesSlides/notesSlide${n}.xml`);
      const body = /name="Notes Placeholder 2"[\s\S]*?<p:txBody>([\s\S]*?)<\/p:txBody>/.exec(xml)![1];
      const t = [...body.matchAll(/<a:t>([^<]*)<\/a:t>/g)].map(([, value]) => value).join('');
      return t === '' ? null : t.split('\n');
    };
    expect(await notesOf(1)).toEqual(first);
    expect(await notesOf(2)).toEqual(second);
    expect(await notesOf(3)).toBeNull();
  });
});

describe('charts', () => {
  const two = { categories: ['Jan', 'Feb', 'Mar'], series: [{ name: 'Salg', values: [3, 5, 2] }, { name: 'Køb', values: [1, 2, 4] }] };
  const one = { categories: ['Jan', 'Feb', 'Mar'], series: [{ name: 'Salg', values: [3, null, 2] }] };

  async function chartXml(element: SlideElement) {
    const { text, names } = await unzip(await written(deckOf([[element]])));
    const [part] = names(/^ppt\/charts\/chart\d+\.xml$/);
    return part ? text(part) : null;
  }

  it.each([
    ['a pie shows percentages and a legend, only its first series', chart('pie', two), ['<c:pieChart>', '<c:showPercent val="1"/>', '<c:legend>', '<c:legendPos val="b"/>'], ['Køb']],
    ['a one-series column chart has no legend', chart('column', one), ['<c:barDir val="col"/>', '<c:showVal val="0"/>'], ['<c:legend>']],
    ['a two-series column chart has its legend', chart('column', two), ['<c:barDir val="col"/>', '<c:legend>', 'Køb'], []],
    ['a bar chart has horizontal bars', chart('bar', one), ['<c:barDir val="bar"/>'], ['<c:legend>']],
    ['a titled line chart in the theme', chart('line', two, 'Året'), ['<c:lineChart>', 'Året', 'sz="1800"', '<c:symbol val="circle"/>', 'w="25400"', 'typeface="Arial"'], []],
  ])('%s', async (_name, element, present, absent) => {
    const xml = (await chartXml(element))!;
    for (const piece of present) expect(xml).toContain(piece);
    for (const piece of absent) expect(xml).not.toContain(piece);
    expect(xml).toContain('<a:srgbClr val="1F88C7"/>');
  });

  it('draws value grid lines in the theme\'s muted colour, 1 pt, and no category grid lines', async () => {
    const xml = (await chartXml(chart('column', two)))!;
    const [catAx, valAx] = ['catAx', 'valAx'].map((axis) => new RegExp(`<c:${axis}>[\\s\\S]*?</c:${axis}>`).exec(xml)![0]);
    expect(catAx).not.toContain('<c:majorGridlines>');
    expect(valAx).toContain('<c:majorGridlines><c:spPr><a:ln w="12700" cap="flat"><a:solidFill><a:srgbClr val="EEF2F6"/>');
    expect(catAx).toContain('<a:srgbClr val="2B2B2E"/>');
  });

  it('reads scatter categories as Danish numbers for the X values', async () => {
    const xml = (await chartXml(chart('scatter', { categories: ['1,5', '2', 'x'], series: [{ name: 'Y', values: [4, 5, 6] }] })))!;
    const xValues = /<c:xVal>[\s\S]*?<\/c:xVal>/.exec(xml)![0];
    expect([...xValues.matchAll(/<c:v>([^<]*)<\/c:v>/g)].map(([, v]) => v)).toEqual(['1.5', '2', '0']);
  });

  // The screen draws no point for a missing value: a line breaks there, a scatter shows no dot.
  it.each<[ChartType, ChartData]>([
    ['line', one],
    ['scatter', { categories: ['1', '2', '3'], series: [{ name: 'Salg', values: [3, null, 2] }] }],
  ])('keeps a missing value of a %s as a gap', async (type, data) => {
    const xml = (await chartXml(chart(type, data)))!;
    expect(xml).toContain('<c:dispBlanksAs val="gap"/>');
    expect(xml).toContain('<c:pt idx="1"><c:v></c:v></c:pt>');
  });

  it('counts a missing value of a column as 0', async () => {
    const column = (await chartXml(chart('column', one)))!;
    expect(column).toContain('<c:pt idx="1"><c:v>0</c:v></c:pt>');
  });

  it('leaves out a chart without series', async () => {
    expect(await chartXml(chart('column', { categories: ['a'], series: [] }))).toBeNull();
  });
});

describe('pictures', () => {
  useTestDatabase();
  const files = useMemoryAttachmentStore();
  beforeEach(() => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });

  async function stored(name: string, width: number, height: number) {
    const { subjectId } = await makeTree();
    const png = pngOf(width, height).bytes as Uint8Array<ArrayBuffer>;
    return { row: await addAttachment('subject', subjectId, new File([png], name, { type: 'image/png' })), png };
  }

  it('stores a logo on 30 slides once, with its own bytes', async () => {
    const { row, png } = await stored('logo.png', 60, 30);
    const deck = deckOf(Array.from({ length: 30 }, () => [imageElement({ x: 1700, y: 40, w: 160, h: 80 }, row.id)]));
    const { zip, text, names } = await unzip(await deckToPptx(deck, 'Logo'));
    expect(names(/^ppt\/media\//).filter((name) => !zip.files[name].dir)).toEqual(['ppt/media/billede-1.png']);
    expect([...(await zip.file('ppt/media/billede-1.png')!.async('uint8array'))]).toEqual([...png]);
    for (const n of [1, 17, 30]) expect(await text(`ppt/slides/_rels/slide${n}.xml.rels`)).toContain('Target="../media/billede-1.png"');
  });

  it('holds a photo by its own bytes in the finished file, not a copy of them', async () => {
    // Grain that does not pack: a file of some 110 kB, which JSZip passes on in several views.
    const rows = Array.from({ length: 200 }, (_, y) => Array.from({ length: 200 }, (_, x) => [(x * 97 + y * 31) % 256, (x * y * 13) % 256, (x ^ (y * 7)) % 256]));
    const photo = { bytes: pngFile({ colourType: 2, rows }), w: 200, h: 200, type: 'PNG' as const };
    expect(photo.bytes.length).toBeGreaterThan(4 * 16384);
    const parts = await written(deckOf([[imageElement(box, 'a')]]), [], new Map([['a', photo]]));
    // One part, not JSZip's 16 kB views, so the save does not copy them together.
    expect(parts.filter((part) => part.buffer === photo.bytes.buffer).map((part) => part.length)).toEqual([photo.bytes.length]);
  });

  it.each([
    // A 400 × 100 picture in a 200 × 200 box: cover crops 3/8 off each side; contain is 200 × 50, centred.
    ['cover', '<a:srcRect l="37500" r="37500" t="0" b="0"/>', '<a:off x="127000" y="127000"/><a:ext cx="1270000" cy="1270000"/>'],
    ['contain', '<a:stretch><a:fillRect/></a:stretch>', '<a:off x="127000" y="603250"/><a:ext cx="1270000" cy="317500"/>'],
  ] as const)('places a %s picture', async (fit, fill, place) => {
    const { row } = await stored('wide.png', 400, 100);
    const element = { ...imageElement({ x: 20, y: 20, w: 200, h: 200 }, row.id), fit };
    const slide = await (await unzip(await deckToPptx(deckOf([[element]]), 'x'))).text('ppt/slides/slide1.xml');
    expect(slide).toContain(fill);
    expect(slide).toContain(place);
  });

  it('leaves out a picture that cannot be read and an empty frame', async () => {
    const { row } = await stored('gone.png', 10, 10);
    files.delete(row.storage_path);
    const deck = deckOf([[imageElement(box, row.id), imageElement(box, null), textElement(box, { text: 'Tekst' })]]);
    const { text, names } = await unzip(await deckToPptx(deck, 'x'));
    expect(await text('ppt/slides/slide1.xml')).not.toContain('<p:pic>');
    expect(names(/^ppt\/media\/.+/)).toEqual([]);
    expect(console.warn).toHaveBeenCalledWith('Image skipped in export', row.id, expect.any(Error));
  });
});

describe('opened by LibreOffice Impress', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-pptx-'));
  afterAll(() => rmSync(folder, { recursive: true, force: true }));

  it('shows every slide as a page with its texts and charts, and the cards as notes', async () => {
    const deck = deckOf([
      [textElement({ x: 120, y: 90, w: 1680, h: 150 }, { text: 'Fotosyntese', role: 'title', size: 64 }), textElement({ x: 120, y: 280, w: 1680, h: 600 }, { text: 'Lys\nVand', bullets: true })],
      [chart('column', { categories: ['Januar', 'Februar'], series: [{ name: 'Ilt', values: [3, 5] }] }, 'Iltproduktion')],
      // A pasted form feed: left out, the slide is shown whole.
      [{ ...shapeElement(box, 'ellipse') }, textElement({ x: 1000, y: 600, w: 800, h: 200 }, { text: 'Æbler og\fpærer' })],
    ]);
    const cards = [{ slide_id: 's1', content: 'Start' }, { slide_id: 's1', content: '' }, { slide_id: 's1', content: 'Slut' }];
    const pptx = await written(deck, cards);
    const { 'deck.pdf': pdf, 'deck.odp': odp } = {
      ...(await convertWithLibreOffice({ 'deck.pptx': Buffer.concat(pptx) }, 'pdf')),
      ...(await convertWithLibreOffice({ 'deck.pptx': Buffer.concat(pptx) }, 'odp')),
    };
    const file = path.join(folder, 'deck.pdf');
    writeFileSync(file, pdf);
    expect(execFileSync('pdfinfo', [file], { encoding: 'utf8' })).toMatch(/^Pages:\s+3$/m);
    const pages = execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' }).split('\f');
    expect(pages[0]).toMatch(/Fotosyntese[\s\S]*Lys[\s\S]*Vand/);
    expect(pages[1]).toMatch(/Iltproduktion/);
    expect(pages[1]).toMatch(/Januar[\s\S]*Februar/);
    expect(pages[2]).toContain('Æbler ogpærer');

    const content = await (await JSZip.loadAsync(odp)).file('content.xml')!.async('string');
    const notes = [...content.matchAll(/<presentation:notes[\s\S]*?<\/presentation:notes>/g)].map(([xml]) => {
      const frame = /presentation:class="notes"[\s\S]*?<\/draw:frame>/.exec(xml)?.[0] ?? '';
      return [...frame.matchAll(/<text:p[^>]*?(?:\/>|>([\s\S]*?)<\/text:p>)/g)].map(([, inner]) => (inner ?? '').replace(/<[^>]+>/g, ''));
    });
    expect(notes[0]).toEqual(['Start', '', 'Slut']);
    expect(notes[1].join('')).toBe('');
  }, 240_000);
});
