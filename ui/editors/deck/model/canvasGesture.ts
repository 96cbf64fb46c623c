// What a press on the slide canvas does to an element's box: a move snaps the
// centre onto the canvas's centre lines, a handle resizes from its side.
// Movements come in canvas px; the result is rounded and held on the canvas.

import { type Box, CANVAS_HEIGHT, CANVAS_WIDTH } from './deckFormat';
import { clampBox } from './placement';

/** Screen px a press must travel before it moves anything. */
export const DRAG_THRESHOLD = 3;
/** Canvas px within which a centre snaps onto a centre line. */
export const SNAP_DISTANCE = 14;
const MIN_W = 40;
const MIN_H = 30;

export type Handle = 'nw' | 'n' | 'ne' | 'e' | 'se' | 's' | 'sw' | 'w';
export const HANDLES: readonly Handle[] = ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w'];
export type GestureMode = 'move' | Handle;

export const passedThreshold = (dx: number, dy: number) => Math.hypot(dx, dy) >= DRAG_THRESHOLD;

/** The start so placed that its centre sits on `line` when it came within the snap distance. */
function snapped(start: number, size: number, line: number): number {
  return Math.abs(start + size / 2 - line) <= SNAP_DISTANCE ? line - size / 2 : start;
}

/** The box after moving the pointer by (dx, dy) canvas px from where the gesture began. */
export function gestureBox(start: Box, mode: GestureMode, dx: number, dy: number): Box {
  let { x, y, w, h } = start;
  if (mode === 'move') {
    x = snapped(x + dx, w, CANVAS_WIDTH / 2);
    y = snapped(y + dy, h, CANVAS_HEIGHT / 2);
  } else {
    if (mode.includes('e')) w += dx;
    if (mode.includes('s')) h += dy;
    // West and north keep the opposite edge where it is.
    if (mode.includes('w')) {
      const shift = Math.min(dx, w - MIN_W);
      x += shift;
      w -= shift;
    }
    if (mode.includes('n')) {
      const shift = Math.min(dy, h - MIN_H);
      y += shift;
      h -= shift;
    }
  }
  return clampBox({ x: Math.round(x), y: Math.round(y), w: Math.round(w), h: Math.round(h) });
}
