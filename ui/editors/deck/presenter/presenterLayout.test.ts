// The presenter's sizes and its clock: a slide fitted into the window and
// into the cue-card view's columns, and the elapsed time as m:ss.
import { describe, expect, it } from 'vitest';
import { cardsViewColumns, currentSlideWidth, elapsedText, fitSlideWidth, nextSlideWidth } from './presenterLayout';

describe('fitSlideWidth', () => {
  it.each([
    [1000, 900, 1000],
    [2000, 900, 1600],
    [1920, 1080, 1920],
    [1440, 900, 1440],
    [800, 0, 0],
  ])('%i × %i is %i px wide', (width, height, expected) => {
    expect(fitSlideWidth(width, height)).toBe(expected);
  });
});

describe('the cue-card view', () => {
  it.each([
    // 1928 px inside the padding and the gap: 1213,9 | 714,1
    [2000, 1213.9, 714.1],
    [1440, 861.3, 506.7],
    // the right column stays 320 px; the left takes what is left
    [800, 408, 320],
    [300, 0, 320],
  ])('a window %i px wide has columns of %d and %d px', (width, left, right) => {
    const columns = cardsViewColumns(width);
    expect([columns.left, columns.right].map((px) => Math.round(px * 10) / 10)).toEqual([left, right]);
  });

  it.each([
    // 0,6 × 2000 = 1200 wide; 780 high allows 1386,7; the column 1213,9
    [2000, 900, 1200, 360],
    // 0,6 × 1440 = 864 is wider than the column
    [1440, 900, 861.3, 360],
    // 330 high allows 586,7; the column 584,3
    [1000, 450, 584.3, 300],
    // 0,6 × 800 = 480, the column 408
    [800, 1000, 408, 240],
    // 180 high allows 320
    [1600, 300, 320, 360],
  ])('a window of %i × %i shows the slide %d px and the next %d px wide', (width, height, current, next) => {
    expect([Math.round(currentSlideWidth(width, height) * 10) / 10, nextSlideWidth(width)]).toEqual([current, next]);
  });
});

describe('elapsedText', () => {
  it.each([
    [0, '0:00'],
    [999, '0:00'],
    [65_000, '1:05'],
    [750_000, '12:30'],
    [3_600_000, '60:00'],
    [-5_000, '0:00'],
  ])('%i ms is %s', (ms, text) => {
    expect(elapsedText(1_000_000, 1_000_000 + ms)).toBe(text);
  });
});
