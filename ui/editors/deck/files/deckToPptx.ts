// A deck as a PowerPoint file (pptxgenjs): wide slides where one canvas
// pixel is 1/144 inch, native shapes, pictures, text boxes with native
// bullets and native charts, and each slide's cue cards as its speaker notes.

import PptxGenJS from 'pptxgenjs';
import type { CueCardRow } from '../../../data/cueCards';
import type { ExportPicture } from '../../../export/exportDocument';
import { loadExportImages } from '../../../export/loadExportImages';
import { xmlSafe } from '../../../export/xmlSafe';
import { imageIds } from '../model/deckContent';
import { type Box, type Deck, type ImageElement, type TextElement, THEMES, type Theme } from '../model/deckFormat';
import { shapeFill, textColor } from '../model/elementLook';
import { fitPicture } from '../model/pictureFit';
import { pptxChart } from './pptxCharts';
import { placePictures, STAND_IN_PNG, standInName } from './pptxPictures';
import { speakerNotes } from './speakerNotes';

const INCH_PER_PX = 1 / 144;
const PT = 0.5;

const hex = (colour: string) => colour.slice(1).toUpperCase();
const inches = (box: Box) => ({ x: box.x * INCH_PER_PX, y: box.y * INCH_PER_PX, w: box.w * INCH_PER_PX, h: box.h * INCH_PER_PX });

type Cards = readonly Pick<CueCardRow, 'slide_id' | 'content'>[];

function addText(slide: PptxGenJS.Slide, element: TextElement, theme: Theme, fontFace: string): void {
  // A control character (a pasted form feed) would make the slide's XML
  // unreadable: other programs drop the slide or refuse the file.
  const lines = xmlSafe(element.text).split('\n');
  const runs = lines.map((line, index) => ({
    text: line,
    options: {
      breakLine: index < lines.length - 1,
      ...(element.bullets && line.trim() !== '' ? { bullet: { indent: element.size * 0.6 * PT } } : {}),
    },
  }));
  slide.addText(runs, {
    ...inches(element),
    fontFace,
    fontSize: element.size * PT,
    bold: element.bold,
    italic: element.italic,
    color: hex(textColor(element, theme)),
    align: element.align,
    valign: 'top',
    margin: 0,
    lineSpacingMultiple: 1.25,
    fit: 'none',
  });
}

function addImage(slide: PptxGenJS.Slide, element: ImageElement, picture: ExportPicture, index: number): void {
  const fitted = inches(fitPicture(element, picture.w, picture.h, element.fit));
  const box = inches(element);
  const common = { data: STAND_IN_PNG, objectName: standInName(index) };
  if (element.fit === 'cover') {
    // pptxgenjs crops a picture of w × h to the sizing box: w × h carry the picture's proportions.
    slide.addImage({ ...common, x: box.x, y: box.y, w: fitted.w, h: fitted.h, sizing: { type: 'cover', w: box.w, h: box.h } });
  } else {
    slide.addImage({ ...common, ...fitted });
  }
}

/**
 * The deck as a .pptx file from pictures already loaded (attachment id to
 * picture); an element whose picture is missing, or a chart without series,
 * is left out. `cards` in speaking order. The file comes as its parts in order.
 */
export async function writeDeckPptx(deck: Deck, title: string, cards: Cards, pictures: ReadonlyMap<string, ExportPicture>): Promise<Uint8Array[]> {
  const theme = THEMES[deck.theme];
  const fontFace = theme.font === 'serif' ? 'Georgia' : 'Arial';
  const pptx = new PptxGenJS();
  pptx.layout = 'LAYOUT_WIDE';
  pptx.title = xmlSafe(title);
  const ids = [...pictures.keys()];
  for (const slideOfDeck of deck.slides) {
    const slide = pptx.addSlide();
    slide.background = { color: hex(theme.bg) };
    for (const element of slideOfDeck.elements) {
      switch (element.type) {
        case 'shape':
          slide.addShape(element.shape === 'ellipse' ? 'ellipse' : 'roundRect', {
            ...inches(element),
            fill: { color: hex(shapeFill(element, theme)) },
            // pptxgenjs's own default line is none: an outline without a fill.
            ...(element.shape === 'ellipse' ? {} : { rectRadius: 0.04 }),
          });
          break;
        case 'image': {
          const picture = element.attachment ? pictures.get(element.attachment) : undefined;
          if (picture) addImage(slide, element, picture, ids.indexOf(element.attachment!));
          break;
        }
        case 'chart': {
          const chart = pptxChart(element, theme, fontFace, inches(element));
          if (chart) slide.addChart(chart.type as PptxGenJS.CHART_NAME, chart.data as PptxGenJS.OptsChartData[], chart.options);
          break;
        }
        case 'text':
          addText(slide, element, theme, fontFace);
          break;
      }
    }
    const notes = xmlSafe(speakerNotes(cards, slideOfDeck.id));
    if (notes) slide.addNotes(notes);
  }
  const written = (await pptx.write({ outputType: 'uint8array' })) as Uint8Array;
  return placePictures(written, ids.map((id) => pictures.get(id)!));
}

/** The deck's .pptx file in parts, its pictures read from the attachment store (an unreadable one is left out). */
export async function deckToPptx(deck: Deck, title: string, cards: Cards = []): Promise<Uint8Array[]> {
  return writeDeckPptx(deck, title, cards, await loadExportImages(imageIds(deck)));
}
