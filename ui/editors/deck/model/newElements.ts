// Elements the editor adds, where they go, and pictures dropped on a slide:
// an empty picture frame is filled first, otherwise a new picture is put a
// little further down for each picture already there.

import type { ChartData } from '../../sheet/charts/chartData';
import type { ChartType } from '../../sheet/sheetContent';
import { newDeckId } from './deckIds';
import {
  type ChartElement,
  type ChartSource,
  imageElement,
  type ImageElement,
  shapeElement,
  type ShapeElement,
  type ShapeKind,
  type Slide,
  type SlideElement,
  textElement,
  type TextElement,
} from './deckFormat';
import { freeSpot } from './placement';

export const newTextBox = (): TextElement => textElement({ x: 560, y: 420, w: 800, h: 200 });

export const newShape = (shape: ShapeKind): ShapeElement => shapeElement({ x: 760, y: 340, w: 400, h: 400 }, shape);

export const newImage = (attachment: string): ImageElement => imageElement({ x: 460, y: 190, w: 1000, h: 700 }, attachment);

export const EMPTY_CHART_DATA: ChartData = {
  categories: ['A', 'B', 'C'],
  series: [{ name: 'Serie 1', values: [3, 5, 2] }],
};

export function newChart(slide: Slide, chart: ChartType, title: string, data: ChartData, source: ChartSource | null): ChartElement {
  return { id: newDeckId(), type: 'chart', ...freeSpot(slide.elements), chart, title, data: structuredClone(data), source };
}

/** The slide with `element` added in front. */
export const withElement = (slide: Slide, element: SlideElement): Slide => ({ ...slide, elements: [...slide.elements, element] });

const DROP_STEP = 40;
const DROP_STEPS = 5;

/** The slide with a dropped picture in its first empty frame, else as a new picture; the id of the element that got it. */
export function withDroppedImage(slide: Slide, attachment: string): { slide: Slide; elementId: string } {
  const frame = slide.elements.find((e): e is ImageElement => e.type === 'image' && !e.attachment);
  if (frame) {
    const elements = slide.elements.map((e) => (e === frame ? { ...frame, attachment } : e));
    return { slide: { ...slide, elements }, elementId: frame.id };
  }
  const pictures = slide.elements.filter((e) => e.type === 'image').length;
  const k = (pictures % DROP_STEPS) * DROP_STEP;
  const image = imageElement({ x: 460 + k, y: 190 + k, w: 1000, h: 700 }, attachment);
  return { slide: withElement(slide, image), elementId: image.id };
}

/** A copy of the element with a new id, 40 px right and down. */
export function duplicatedElement(element: SlideElement): SlideElement {
  return { ...structuredClone(element), id: newDeckId(), x: element.x + 40, y: element.y + 40 };
}

/** The slide with the element moved to the front (end of the list) or the back (start). */
export function restacked(slide: Slide, elementId: string, where: 'front' | 'back'): Slide {
  const element = slide.elements.find((e) => e.id === elementId);
  if (!element) return slide;
  const others = slide.elements.filter((e) => e.id !== elementId);
  return { ...slide, elements: where === 'front' ? [...others, element] : [element, ...others] };
}

export const withoutElement = (slide: Slide, elementId: string): Slide => ({
  ...slide,
  elements: slide.elements.filter((e) => e.id !== elementId),
});
