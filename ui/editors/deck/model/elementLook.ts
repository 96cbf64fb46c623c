// How an element looks in a theme: the colours it is drawn in and the lines
// its text is drawn as. The renderer and both exports ask here, so a slide
// looks the same on screen, in the PDF and in the PowerPoint file.

import { colourOrNull } from './deckContent';
import type { ChartStyle } from '../../sheet/charts/chartStyle';
import { FONTS, type ShapeElement, type TextElement, type Theme } from './deckFormat';

export function textColor(element: TextElement, theme: Theme): string {
  return colourOrNull(element.color) ?? (element.role === 'title' ? theme.title : theme.text);
}

export function shapeFill(element: ShapeElement, theme: Theme): string {
  return colourOrNull(element.fill) ?? theme.accent;
}

/** The text's lines; with bullets every line that holds anything starts with "• ". */
export function textLines(element: TextElement): string[] {
  const lines = element.text.split('\n');
  return element.bullets ? lines.map((line) => (line.trim() === '' ? line : `• ${line}`)) : lines;
}

/** A chart's colours and typeface on a slide of this theme: the screen and the PDF draw charts alike. */
export function chartLook(theme: Theme): ChartStyle {
  return { text: theme.title, muted: theme.text, grid: theme.muted, bg: null, font: FONTS[theme.font] };
}
