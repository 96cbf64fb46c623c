// Date text: accepted Danish forms, refused texts, which texts are finished
// dates while typing, and the display form.
import { describe, expect, it } from 'vitest';
import { formatDanishDate, parseDanishDate, parseFinishedDanishDate } from './dateText';

describe('parseDanishDate', () => {
  it.each([
    ['20.12.2026', '2026-12-20'],
    ['1.2.26', '2026-02-01'],
    ['01-02-2026', '2026-02-01'],
    ['01 02 2026', '2026-02-01'],
    ['01/02/2026', '2026-02-01'],
    ['01022026', '2026-02-01'],
    ['5-1-26', '2026-01-05'],
    ['  20.12.2026.  ', '2026-12-20'],
    ['1. 2. 2026', '2026-02-01'],
    ['29.02.2028', '2028-02-29'],
    ['01.01.1900', '1900-01-01'],
    ['31.12.2200', '2200-12-31'],
  ])('%s gives %s', (text, iso) => {
    expect(parseDanishDate(text)).toBe(iso);
  });

  it.each([
    '',
    '12.1',
    '20/12',
    '30.02.2026',
    '29.02.2027',
    '01.13.2026',
    '00.01.2026',
    '01.01.1899',
    '01.01.2201',
    '1.2.026',
    '0102026',
    'i morgen',
    '2026-12-20',
  ])('%s gives nothing', (text) => {
    expect(parseDanishDate(text)).toBeNull();
  });
});

describe('parseFinishedDanishDate', () => {
  it.each([
    ['20.12.2026', '2026-12-20'],
    ['1.2.2026', '2026-02-01'],
    ['01022026', '2026-02-01'],
    [' 20-12-2026. ', '2026-12-20'],
    ['20.12.20', null],
    ['1.2.26', null],
    ['20.12.202', null],
    ['30.02.2026', null],
    ['12.1', null],
  ])('%s gives %s', (text, iso) => {
    expect(parseFinishedDanishDate(text)).toBe(iso);
  });
});

describe('formatDanishDate', () => {
  it.each([
    ['2026-01-05', '05.01.2026'],
    ['', ''],
  ])('%s shows as %s', (iso, text) => {
    expect(formatDanishDate(iso)).toBe(text);
  });
});
