// The stored deck: reading it whatever shape it has, and writing it with its
// plain-text twin for search. Everything stored passes `parseDeck` first, so
// what the editor, the thumbnails and the exports get is clean: colours they
// can write into a file, finite sizes, only the element types they draw.

import type { ChartData, ChartSeries } from '../../sheet/charts/chartData';
import { CHART_TYPES, type ChartType } from '../../sheet/sheetContent';
import { newDeckId } from './deckIds';
import {
  type ChartElement,
  type ChartSource,
  type Deck,
  type ImageElement,
  isLayoutId,
  isThemeId,
  newDeck,
  newSlide,
  type ShapeElement,
  type Slide,
  type SlideElement,
  TEXT_DEFAULTS,
  type TextElement,
} from './deckFormat';

export const MIN_SIZE = 10;
export const MIN_FONT_SIZE = 8;
export const MAX_FONT_SIZE = 400;
// Far beyond any slide, yet small enough that an export scaling it to its
// own units stays finite.
const MAX_COORDINATE = 100_000;

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);
const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const COLOUR = /^#[0-9a-fA-F]{6}$/;

/** A colour text of "#" and six hex digits, else null. */
export function colourOrNull(value: unknown): string | null {
  return typeof value === 'string' && COLOUR.test(value) ? value : null;
}

const stringOr = (value: unknown, fallback: string) => (typeof value === 'string' ? value : fallback);
const oneOf = <T extends string>(value: unknown, allowed: readonly T[], fallback: T): T =>
  allowed.find((item) => item === value) ?? fallback;
const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
const coordinate = (value: unknown) => (isFiniteNumber(value) ? clamp(value, -MAX_COORDINATE, MAX_COORDINATE) : 0);
const size = (value: unknown, fallback: number) => clamp(isFiniteNumber(value) ? value : fallback, MIN_SIZE, MAX_COORDINATE);

/** Whether parsed content is a stored deck: the test that decides between reading it and starting a new one. */
export function isStoredDeck(value: unknown): value is { slides: unknown[] } & Fields {
  return isObject(value) && Array.isArray(value.slides);
}

function readChartData(value: unknown): ChartData {
  if (!isObject(value)) return { categories: [], series: [] };
  const categories = Array.isArray(value.categories) ? value.categories.map((c) => (c === null || c === undefined ? '' : String(c))) : [];
  const series: ChartSeries[] = [];
  if (Array.isArray(value.series)) {
    for (const item of value.series) {
      if (!isObject(item)) continue;
      const values = Array.isArray(item.values) ? item.values.map((n) => (isFiniteNumber(n) ? n : null)) : [];
      series.push({ name: stringOr(item.name, ''), values });
    }
  }
  return { categories, series };
}

function readSource(value: unknown): ChartSource | null {
  return isObject(value) && typeof value.noteId === 'string' && typeof value.range === 'string'
    ? { noteId: value.noteId, range: value.range }
    : null;
}

const CHART_IDS: readonly ChartType[] = CHART_TYPES.map((type) => type.id);

/** One stored element, or null when its type is none this version draws. */
function readElement(value: unknown, id: string): SlideElement | null {
  if (!isObject(value)) return null;
  const base = { id, x: coordinate(value.x), y: coordinate(value.y), w: size(value.w, 400), h: size(value.h, 200) };
  switch (value.type) {
    case 'text': {
      const text: TextElement = {
        ...base,
        type: 'text',
        text: stringOr(value.text, TEXT_DEFAULTS.text),
        role: oneOf(value.role, ['title', 'body'], TEXT_DEFAULTS.role),
        size: isFiniteNumber(value.size) ? clamp(value.size, MIN_FONT_SIZE, MAX_FONT_SIZE) : TEXT_DEFAULTS.size,
        bold: Boolean(value.bold),
        italic: Boolean(value.italic),
        align: oneOf(value.align, ['left', 'center', 'right'], TEXT_DEFAULTS.align),
        bullets: Boolean(value.bullets),
        color: colourOrNull(value.color),
      };
      return text;
    }
    case 'image': {
      const image: ImageElement = {
        ...base,
        type: 'image',
        attachment: typeof value.attachment === 'string' && value.attachment !== '' ? value.attachment : null,
        fit: oneOf(value.fit, ['contain', 'cover'], 'contain'),
      };
      return image;
    }
    case 'shape': {
      const shape: ShapeElement = { ...base, type: 'shape', shape: oneOf(value.shape, ['rect', 'ellipse'], 'rect'), fill: colourOrNull(value.fill) };
      return shape;
    }
    case 'chart': {
      const chart: ChartElement = {
        ...base,
        type: 'chart',
        chart: oneOf(value.chart, CHART_IDS, 'column'),
        title: stringOr(value.title, ''),
        data: readChartData(value.data),
        source: readSource(value.source),
      };
      return chart;
    }
    default:
      return null;
  }
}

/**
 * The stored id when it is a text not taken yet, else a new one: two slides
 * or elements of one id would be edited, linked to cue cards and deleted as one.
 */
function uniqueId(value: unknown, taken: Set<string>): string {
  const id = typeof value === 'string' && value !== '' && !taken.has(value) ? value : newDeckId();
  taken.add(id);
  return id;
}

function readSlide(value: unknown, taken: Set<string>): Slide {
  const fields = isObject(value) ? value : {};
  const id = uniqueId(fields.id, taken);
  const elements: SlideElement[] = [];
  if (Array.isArray(fields.elements)) {
    for (const item of fields.elements) {
      if (!isObject(item)) continue;
      const element = readElement(item, '');
      if (element) elements.push({ ...element, id: uniqueId(item.id, taken) });
    }
  }
  return { id, layout: isLayoutId(fields.layout) ? fields.layout : 'blank', elements };
}

/** The deck of stored content of any shape; never fails. Anything that is not a stored deck gives a new deck. */
export function parseDeck(json: unknown): Deck {
  if (typeof json !== 'string' || json.trim() === '') return newDeck();
  let value: unknown;
  try {
    value = JSON.parse(json);
  } catch {
    return newDeck();
  }
  if (!isStoredDeck(value)) return newDeck();
  const theme = isThemeId(value.theme) ? value.theme : 'light';
  const taken = new Set<string>();
  const slides = value.slides.map((slide) => readSlide(slide, taken));
  return { v: 1, theme, slides: slides.length > 0 ? slides : [newSlide('title')] };
}

/** The slide's name: the first line of its first titled text, else of its first text with any text; '' when none. */
export function slideTitle(slide: Slide): string {
  const texts = slide.elements.filter((e): e is TextElement => e.type === 'text' && e.text.trim() !== '');
  const named = texts.find((e) => e.role === 'title') ?? texts[0];
  return named ? named.text.split('\n')[0].trim() : '';
}

/** The texts of the deck for search: per slide its texts and chart titles, one a line; slides apart by a blank line. */
export function deckText(deck: Deck): string {
  return deck.slides
    .map((slide) =>
      slide.elements
        .map((e) => (e.type === 'text' ? e.text.trim() : e.type === 'chart' ? e.title.trim() : ''))
        .filter((text) => text !== '')
        .join('\n'),
    )
    .filter((text) => text !== '')
    .join('\n\n');
}

export function serializeDeck(deck: Deck): { json: string; text: string } {
  return { json: JSON.stringify(deck), text: deckText(deck) };
}

/** The attachment ids of the deck's pictures, each once, in slide order. */
export function imageIds(deck: Deck): string[] {
  const ids = new Set<string>();
  for (const slide of deck.slides) {
    for (const element of slide.elements) if (element.type === 'image' && element.attachment) ids.add(element.attachment);
  }
  return [...ids];
}
