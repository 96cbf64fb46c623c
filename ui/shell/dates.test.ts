// Local calendar dates: stepping by days, month grids, ISO weeks and the
// Danish labels.

import { describe, expect, it } from 'vitest';
import { addDays, daysBetween, isoWeek, longDateLabel, monthGrid, shortDateLabel, toIsoDate, withoutDate } from './dates';

describe('day arithmetic', () => {
  it.each([
    ['2026-12-31', 1, '2027-01-01'],
    ['2026-03-01', -1, '2026-02-28'],
    ['2024-02-28', 1, '2024-02-29'],
    ['2026-03-28', 2, '2026-03-30'],
    ['2026-10-24', 2, '2026-10-26'],
  ])('%s plus %d days is %s', (from, days, expected) => {
    expect(addDays(from, days)).toBe(expected);
    expect(daysBetween(from, expected)).toBe(days);
  });

  it('reads the local date of a time', () => {
    expect(toIsoDate(new Date(2026, 0, 5, 23, 59))).toBe('2026-01-05');
  });
});

describe('monthGrid', () => {
  it.each([
    ['February 2027 (starts on a Monday, 28 days)', 2027, 1, 4, '2027-02-01'],
    ['March 2026 (31 days from a Sunday)', 2026, 2, 6, '2026-02-23'],
    ['December 2026', 2026, 11, 5, '2026-11-30'],
  ])('%s', (_name, year, month, weeks, first) => {
    const grid = monthGrid(year, month);
    expect(grid).toHaveLength(weeks);
    expect(grid[0][0]).toBe(first);
    expect(grid.every((week) => week.length === 7)).toBe(true);
  });
});

describe('isoWeek', () => {
  it.each([
    ['2027-01-01', 53],
    ['2026-01-01', 1],
    ['2026-12-28', 53],
    ['2026-06-15', 25],
  ])('%s is week %d', (date, week) => {
    expect(isoWeek(date)).toBe(week);
  });
});

describe('labels', () => {
  it('gives the long Danish date', () => {
    expect(longDateLabel('2026-12-21')).toBe('mandag 21. december');
  });

  it('says "I dag" for today and the short weekday and month otherwise', () => {
    expect(shortDateLabel('2026-12-20', '2026-12-20')).toBe('I dag');
    expect(shortDateLabel('2026-12-22', '2026-12-20')).toMatch(/^tirs?\. 22\. dec\.?$/);
  });

  it('drops the items of one date', () => {
    const items = [{ date: '2026-12-20' }, { date: '2026-12-21' }];
    expect(withoutDate(items, '2026-12-20')).toEqual([{ date: '2026-12-21' }]);
  });
});
