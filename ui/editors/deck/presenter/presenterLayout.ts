// The sizes of the presenter's screens, from the window's size: a slide keeps
// the canvas's 16 : 9 inside the box it is given.

import { CANVAS_HEIGHT, CANVAS_WIDTH } from '../model/deckFormat';

/** The width of a slide fitted into a box of `width` × `height` px. */
export function fitSlideWidth(width: number, height: number): number {
  return Math.max(0, Math.min(width, (height * CANVAS_WIDTH) / CANVAS_HEIGHT));
}

/** The current slide beside the cue cards: 0,6 of the window's width, with room below for its caption. */
export function currentSlideWidth(windowWidth: number, windowHeight: number): number {
  return fitSlideWidth(0.6 * windowWidth, windowHeight - 120);
}

/** The next slide under the cue cards. */
export function nextSlideWidth(windowWidth: number): number {
  return Math.min(360, 0.3 * windowWidth);
}

/** Whole seconds since the start as minutes, ":" and two-digit seconds (0:00, 1:05, 12:30). */
export function elapsedText(startedAt: number, now: number): string {
  const seconds = Math.max(0, Math.floor((now - startedAt) / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}
