// Where elements may go: a box is held so that a piece of it always stays on
// the canvas to grab, and a new chart is put where it covers nothing.

import { type Box, CANVAS_HEIGHT, CANVAS_WIDTH, type SlideElement } from './deckFormat';

const GRAB_WIDTH = 40;
const GRAB_HEIGHT = 30;

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
const finiteOr = (value: number, fallback: number) => (Number.isFinite(value) ? value : fallback);

/** The box with at least 40 × 30 px on the canvas, no smaller than that and no larger than the canvas. */
export function clampBox(box: Box): Box {
  const w = clamp(finiteOr(box.w, GRAB_WIDTH), GRAB_WIDTH, CANVAS_WIDTH);
  const h = clamp(finiteOr(box.h, GRAB_HEIGHT), GRAB_HEIGHT, CANVAS_HEIGHT);
  const x = clamp(finiteOr(box.x, 0), -w + GRAB_WIDTH, CANVAS_WIDTH - GRAB_WIDTH);
  const y = clamp(finiteOr(box.y, 0), -h + GRAB_HEIGHT, CANVAS_HEIGHT - GRAB_HEIGHT);
  return { x, y, w, h };
}

const CHAR_WIDTH = 0.55;
const LINE_HEIGHT = 1.3;
const MARGIN = 24;

/** What an element covers: an estimate of its text block for text; nothing for an empty text or picture frame. */
function occupied(element: SlideElement): Box | null {
  if (element.type === 'image' && !element.attachment) return null;
  if (element.type !== 'text') return { x: element.x, y: element.y, w: element.w, h: element.h };
  if (element.text.trim() === '') return null;
  const charWidth = CHAR_WIDTH * element.size;
  const perLine = Math.max(1, Math.floor(element.w / charWidth));
  const lengths = element.text.split('\n').map((line) => Array.from(line).length);
  const lines = lengths.reduce((sum, length) => sum + Math.max(1, Math.ceil(length / perLine)), 0);
  // Not Math.max(...lengths): a text of many lines would overflow the call stack.
  const longest = lengths.reduce((most, length) => Math.max(most, length), 0);
  const w = Math.min(element.w, Math.min(perLine, longest) * charWidth + (element.bullets ? element.size : 0));
  const h = Math.min(element.h, lines * element.size * LINE_HEIGHT);
  const x = element.align === 'center' ? element.x + (element.w - w) / 2 : element.align === 'right' ? element.x + element.w - w : element.x;
  return { x, y: element.y, w, h };
}

const overlaps = (a: Box, b: Box) =>
  a.x < b.x + b.w + MARGIN && b.x < a.x + a.w + MARGIN && a.y < b.y + b.h + MARGIN && b.y < a.y + a.h + MARGIN;

const CANDIDATES: readonly Box[] = [
  { x: 120, y: 280, w: 1680, h: 720 },
  { x: 980, y: 280, w: 820, h: 720 },
  { x: 120, y: 280, w: 820, h: 720 },
  { x: 120, y: 620, w: 1680, h: 380 },
];
const FALLBACK: Box = { x: 260, y: 220, w: 1400, h: 760 };

/** The first of the chart places that keeps 24 px from everything on the slide; the middle of the slide when none does. */
export function freeSpot(elements: readonly SlideElement[]): Box {
  const taken = elements.map(occupied).filter((box): box is Box => box !== null);
  const free = CANDIDATES.find((candidate) => taken.every((box) => !overlaps(candidate, box)));
  return { ...(free ?? FALLBACK) };
}
