// The deck's format: the fixed canvas every slide is drawn on, the slide and
// element types with their defaults, the four themes and the six layouts a
// new slide is made from. The same coordinates serve the editor, the
// thumbnails, the presenter screen and both exports.

import type { ChartData } from '../../sheet/charts/chartData';
import type { ChartType } from '../../sheet/sheetContent';
import { newDeckId } from './deckIds';

export const CANVAS_WIDTH = 1920;
export const CANVAS_HEIGHT = 1080;

export type ThemeId = 'light' | 'dark' | 'paper' | 'ocean';
export type FontId = 'sans' | 'serif';

export interface Theme {
  id: ThemeId;
  name: string;
  bg: string;
  text: string;
  title: string;
  accent: string;
  muted: string;
  font: FontId;
}

export const FONTS: Readonly<Record<FontId, string>> = {
  sans: '"Helvetica Neue", Helvetica, Arial, sans-serif',
  serif: 'Georgia, "Times New Roman", serif',
};

export const THEME_IDS: readonly ThemeId[] = ['light', 'dark', 'paper', 'ocean'];

export const THEMES: Readonly<Record<ThemeId, Theme>> = {
  light: { id: 'light', name: 'Lys', bg: '#FFFFFF', text: '#2B2B2E', title: '#14141A', accent: '#1F88C7', muted: '#EEF2F6', font: 'sans' },
  dark: { id: 'dark', name: 'Mørk', bg: '#1C1D22', text: '#E8E6E3', title: '#FFFFFF', accent: '#68BFEE', muted: '#2C2E35', font: 'sans' },
  paper: { id: 'paper', name: 'Papir', bg: '#FAF6EE', text: '#33302B', title: '#1E1B17', accent: '#B4572E', muted: '#EFE6D6', font: 'serif' },
  ocean: { id: 'ocean', name: 'Hav', bg: '#123A5A', text: '#E3EEF6', title: '#FFFFFF', accent: '#F2C14E', muted: '#1B4C73', font: 'sans' },
};

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

interface ElementBase extends Box {
  id: string;
}

export type TextRole = 'title' | 'body';
export type TextAlign = 'left' | 'center' | 'right';
export type ImageFit = 'contain' | 'cover';
export type ShapeKind = 'rect' | 'ellipse';

export interface TextElement extends ElementBase {
  type: 'text';
  text: string;
  role: TextRole;
  size: number;
  bold: boolean;
  italic: boolean;
  align: TextAlign;
  bullets: boolean;
  /** "#" and six hex digits; null is the theme's colour for the role. */
  color: string | null;
}

export interface ImageElement extends ElementBase {
  type: 'image';
  /** Null is an empty picture frame. */
  attachment: string | null;
  fit: ImageFit;
}

export interface ShapeElement extends ElementBase {
  type: 'shape';
  shape: ShapeKind;
  /** "#" and six hex digits; null is the theme's accent. */
  fill: string | null;
}

export interface ChartSource {
  noteId: string;
  range: string;
}

export interface ChartElement extends ElementBase {
  type: 'chart';
  chart: ChartType;
  title: string;
  data: ChartData;
  /** The sheet the numbers were copied from. */
  source: ChartSource | null;
}

export type SlideElement = TextElement | ImageElement | ShapeElement | ChartElement;
export type ElementType = SlideElement['type'];

export type LayoutId = 'title' | 'content' | 'two' | 'imageText' | 'section' | 'blank';

export interface Slide {
  id: string;
  layout: LayoutId;
  /** In paint order: the last is in front. */
  elements: SlideElement[];
}

export interface Deck {
  v: 1;
  theme: ThemeId;
  /** Never empty. */
  slides: Slide[];
}

export const TEXT_DEFAULTS: Readonly<Omit<TextElement, keyof ElementBase | 'type'>> = {
  text: '',
  role: 'body',
  size: 40,
  bold: false,
  italic: false,
  align: 'left',
  bullets: false,
  color: null,
};

export function textElement(box: Box, fields: Partial<Omit<TextElement, 'id' | 'type'>> = {}): TextElement {
  return { id: newDeckId(), type: 'text', ...box, ...TEXT_DEFAULTS, ...fields };
}

export function imageElement(box: Box, attachment: string | null = null): ImageElement {
  return { id: newDeckId(), type: 'image', ...box, attachment, fit: 'contain' };
}

export function shapeElement(box: Box, shape: ShapeKind = 'rect'): ShapeElement {
  return { id: newDeckId(), type: 'shape', ...box, shape, fill: null };
}

const contentTitle = () => textElement({ x: 120, y: 90, w: 1680, h: 150 }, { role: 'title', size: 64, bold: true });
const column = (x: number, w: number) => textElement({ x, y: 280, w, h: 700 }, { size: 38, bullets: true });

const LAYOUT_ELEMENTS: Readonly<Record<LayoutId, () => SlideElement[]>> = {
  title: () => [
    textElement({ x: 120, y: 340, w: 1680, h: 200 }, { role: 'title', size: 96, bold: true, align: 'center' }),
    textElement({ x: 120, y: 560, w: 1680, h: 120 }, { size: 44, align: 'center' }),
  ],
  content: () => [contentTitle(), textElement({ x: 120, y: 280, w: 1680, h: 700 }, { size: 40, bullets: true })],
  two: () => [contentTitle(), column(120, 800), column(1000, 800)],
  imageText: () => [
    contentTitle(),
    imageElement({ x: 120, y: 280, w: 820, h: 680 }),
    textElement({ x: 1020, y: 280, w: 780, h: 680 }, { size: 38, bullets: true }),
  ],
  section: () => [
    shapeElement({ x: 120, y: 470, w: 160, h: 12 }),
    textElement({ x: 120, y: 510, w: 1680, h: 220 }, { role: 'title', size: 88, bold: true }),
  ],
  blank: () => [],
};

/** The layouts in menu order with their Danish names. */
export const LAYOUTS: ReadonlyArray<{ id: LayoutId; name: string }> = [
  { id: 'title', name: 'Titel' },
  { id: 'content', name: 'Titel og indhold' },
  { id: 'two', name: 'To kolonner' },
  { id: 'imageText', name: 'Billede og tekst' },
  { id: 'section', name: 'Afsnit' },
  { id: 'blank', name: 'Tom' },
];

export const isLayoutId = (value: unknown): value is LayoutId => LAYOUTS.some((layout) => layout.id === value);
export const isThemeId = (value: unknown): value is ThemeId => THEME_IDS.some((id) => id === value);

/** A slide of `layout` with new ids and empty texts; an unknown layout gives a blank slide. */
export function newSlide(layout: LayoutId): Slide {
  const id: LayoutId = isLayoutId(layout) ? layout : 'blank';
  return { id: newDeckId(), layout: id, elements: LAYOUT_ELEMENTS[id]() };
}

export function newDeck(theme: ThemeId = 'light'): Deck {
  return { v: 1, theme, slides: [newSlide('title')] };
}
