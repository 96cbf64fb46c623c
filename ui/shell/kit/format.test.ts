// Danish formatters: relative times, due labels with their tones, byte sizes,
// greetings by hour, plural words and class lists.
import { describe, expect, it } from 'vitest';
import { classNames, dueLabel, formatBytes, greeting, plural, relativeTime } from './format';

const NOW = new Date(2026, 11, 20, 12, 0, 0); // 20 Dec 2026, 12:00 local

function shifted(seconds: number): string {
  return new Date(NOW.getTime() + seconds * 1000).toISOString();
}

describe('relativeTime', () => {
  it.each([
    ['empty value', '', ''],
    ['30 s ago', shifted(-30), 'lige nu'],
    ['40 s ahead', shifted(40), 'lige nu'],
    ['5 min ago', shifted(-300), 'for 5 minutter siden'],
    ['2 h ago', shifted(-7_200), 'for 2 timer siden'],
    ['one day ago', shifted(-86_400), 'i går'],
    ['one day ahead', shifted(86_400), 'i morgen'],
    ['3 days ago', shifted(-3 * 86_400), 'for 3 dage siden'],
  ])('%s', (_name, iso, expected) => {
    expect(relativeTime(iso, NOW)).toBe(expected);
  });

  it('gives the date with year for times over a week away', () => {
    const text = relativeTime(new Date(2026, 10, 2, 12).toISOString(), NOW);
    expect(text).toMatch(/^2\. nov\.? 2026$/);
  });
});

describe('dueLabel', () => {
  it.each([
    ['2026-12-19', false, 'I går', 'late'],
    ['2026-12-17', false, '3 dage over', 'late'],
    ['2026-12-20', false, 'I dag', 'soon'],
    ['2026-12-21', false, 'I morgen', 'soon'],
    ['2026-12-22', false, 'Om 2 dage', 'later'],
    ['2026-12-26', false, 'Om 6 dage', 'later'],
    ['2026-12-30', true, 'Om 10 dage', 'later'],
  ])('%s (relative %s) reads %s with tone %s', (date, rel, text, tone) => {
    expect(dueLabel(date, { relative: rel }, NOW)).toEqual({ text, tone });
  });

  it('gives the short date a week or more ahead', () => {
    const label = dueLabel('2026-12-30', {}, NOW);
    expect(label?.tone).toBe('later');
    expect(label?.text).toMatch(/^30\. dec\.?$/);
  });

  it('counts calendar days, not hours, late in the evening', () => {
    expect(dueLabel('2026-12-21', {}, new Date(2026, 11, 20, 23, 59))?.text).toBe('I morgen');
  });

  it('gives null for no date', () => {
    expect(dueLabel('', {}, NOW)).toBeNull();
    expect(dueLabel(null, {}, NOW)).toBeNull();
  });
});

describe('formatBytes', () => {
  it.each([
    [0, '0 B'],
    [1_023, '1023 B'],
    [1_024, '1 KB'],
    [1_536, '2 KB'],
    [5_242_880, '5.0 MB'],
    [1_342_177_280, '1.25 GB'],
  ])('%d bytes is %s', (bytes, expected) => {
    expect(formatBytes(bytes)).toBe(expected);
  });
});

describe('greeting', () => {
  it.each([
    [2, 0, 'God nat'],
    [9, 30, 'God morgen'],
    [10, 0, 'God formiddag'],
    [14, 0, 'God eftermiddag'],
    [23, 0, 'God aften'],
  ])('%d:%d gives %s', (hour, minute, expected) => {
    expect(greeting(new Date(2026, 0, 5, hour, minute))).toBe(expected);
  });
});

describe('plural and classNames', () => {
  it.each([
    [0, '0 filer'],
    [1, '1 fil'],
    [3, '3 filer'],
  ])('%d', (count, expected) => {
    expect(plural(count, 'fil', 'filer')).toBe(expected);
  });

  it('joins only truthy values', () => {
    expect(classNames('a', false, null, undefined, 0, '', 'b')).toBe('a b');
  });
});
