// The presenter's sizes and its clock: a slide fitted into the window and
// into the cue-card view's columns, and the elapsed time as m:ss.
import { describe, expect, it } from 'vitest';
import { currentSlideWidth, elapsedText, fitSlideWidth, nextSlideWidth } from './presenterLayout';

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
    // 0,6 × 2000 = 1200 wide; 780 high allows 1386,7
    [2000, 900, 1200, 360],
    // 0,6 × 1440 = 864; 780 high allows 1386,7
    [1440, 900, 864, 360],
    // 0,6 × 1000 = 600; 330 high allows 586,7
    [1000, 450, 586.6666666666666, 300],
  ])('a window of %i × %i shows the slide %d px and the next %d px wide', (width, height, current, next) => {
    expect([currentSlideWidth(width, height), nextSlideWidth(width)]).toEqual([current, next]);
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
