// The chart style: the defaults, given fields over them, and fields given as
// undefined (a theme without a colour) keeping their default.
import { describe, expect, it } from 'vitest';
import { chartStyle } from './chartStyle';

const DEFAULTS = { text: '#2B2B2E', muted: '#6B6F76', grid: '#E3E6EA', bg: null, font: '"Helvetica Neue", Helvetica, Arial, sans-serif' };

describe('chart style', () => {
  it.each([
    ['nothing given', undefined, DEFAULTS],
    ['a background', { bg: '#FFFFFF' }, { ...DEFAULTS, bg: '#FFFFFF' }],
    ['a theme', { text: '#111111', muted: '#222222', grid: '#333333', font: 'Georgia, serif' }, { text: '#111111', muted: '#222222', grid: '#333333', bg: null, font: 'Georgia, serif' }],
    ['a colour left undefined', { text: undefined, grid: '#444444' }, { ...DEFAULTS, grid: '#444444' }],
  ])('with %s', (_case, given, expected) => {
    expect(chartStyle(given)).toEqual(expected);
  });

  it('leaves the defaults alone for the next caller', () => {
    chartStyle({ muted: '#000000' });
    expect(chartStyle().muted).toBe('#6B6F76');
  });
});
