// Axis ticks: the round steps over a range, a range of one value widened,
// rounding that keeps 0,1-steps clean, and the tick labels.
import { describe, expect, it } from 'vitest';
import { tickLabel, ticks } from './ticks';

describe('ticks', () => {
  it.each([
    [0, 7, [0, 2, 4, 6, 8]],
    [5, 5, [2, 3, 4, 5, 6, 7, 8]],
    [-3, 12, [-5, 0, 5, 10, 15]],
    [0, 0, [-0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6]],
    [0, 1, [0, 0.2, 0.4, 0.6, 0.8, 1]],
    [-4, 0, [-4, -3, -2, -1, 0]],
    [0, 100, [0, 20, 40, 60, 80, 100]],
    [0, 12, [0, 2.5, 5, 7.5, 10, 12.5]],
    [-10, -10, [-16, -14, -12, -10, -8, -6, -4]],
  ])('from %d to %d', (min, max, expected) => {
    expect(ticks(min, max)).toEqual(expected);
  });

  it('takes another count of intervals', () => {
    expect(ticks(0, 10, 2)).toEqual([0, 5, 10]);
  });

  it.each([
    [Number.NaN, 1],
    [0, Number.POSITIVE_INFINITY],
    [-Number.MAX_VALUE, Number.MAX_VALUE],
  ])('gives no ticks from %d to %d', (min, max) => {
    expect(ticks(min, max)).toEqual([]);
  });
});

describe('tick labels', () => {
  it.each([
    [0.30000000000000004, '0,3'],
    [1234567.8, '1234570'],
    [-5, '-5'],
    [2.5, '2,5'],
    [0, '0'],
  ])('%d reads %s', (tick, label) => {
    expect(tickLabel(tick)).toBe(label);
  });
});
