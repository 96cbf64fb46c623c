// The sizes of the presenter's screens, from the window's size: a slide keeps
// the canvas's 16 : 9 inside the box it is given.

import { CANVAS_HEIGHT, CANVAS_WIDTH } from '../model/deckFormat';

/** The width of a slide fitted into a box of `width` × `height` px. */
export function fitSlideWidth(width: number, height: number): number {
  return Math.max(0, Math.min(width, (height * CANVAS_WIDTH) / CANVAS_HEIGHT));
}

/** The cue-card view's padding and the gap between its columns, in px. */
export const CARDS_VIEW_SPACE = 24;
const CARDS_MIN_WIDTH = 320;

/** The cue-card view's two columns, 1,7 : 1 inside the padding and the gap, the right one at least 320 px. */
export function cardsViewColumns(windowWidth: number): { left: number; right: number } {
  const inner = Math.max(0, windowWidth - 3 * CARDS_VIEW_SPACE);
  const right = Math.max(CARDS_MIN_WIDTH, inner / 2.7);
  return { left: Math.max(0, inner - right), right };
}

/**
 * The current slide beside the cue cards: 0,6 of the window's width, with
 * room below for its caption, and never wider than its column, which a
 * narrow window makes smaller than that (the slide would run under the cards).
 */
export function currentSlideWidth(windowWidth: number, windowHeight: number): number {
  return Math.min(fitSlideWidth(0.6 * windowWidth, windowHeight - 120), cardsViewColumns(windowWidth).left);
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
