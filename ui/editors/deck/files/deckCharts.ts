// The deck's charts as PNG pictures for the PDF, drawn at each element's own
// size in its theme's colours, so the page shows what the slide shows. One
// slide pixel is half a point on the page, so the element's own size already
// gives the picture 144 dots per inch; twice that only cost memory.

import { chartPng, dataUrlBytes } from '../../chartPng';
import { chartSvg } from '../../sheet/charts/chartSvg';
import type { Deck } from '../model/deckFormat';
import { THEMES } from '../model/deckFormat';
import { chartLook } from '../model/elementLook';

/** Chart element id to PNG bytes at the element's size in slide pixels. Rejects with chartPng's Danish message. */
export async function drawDeckCharts(deck: Deck): Promise<Map<string, Uint8Array>> {
  const style = chartLook(THEMES[deck.theme]);
  const pictures = new Map<string, Uint8Array>();
  for (const slide of deck.slides) {
    for (const element of slide.elements) {
      if (element.type !== 'chart') continue;
      const svg = chartSvg(element.chart, element.data, { width: element.w, height: element.h, title: element.title, style });
      pictures.set(element.id, dataUrlBytes(await chartPng(svg, element.w, element.h, 1)));
    }
  }
  return pictures;
}
