// The limit rule that list queries and searches share: only a whole number
// above 0 limits; anything else means no limit.

import { describe, expect, it } from 'vitest';
import { limitClause, wholeLimit } from './sqlLimit';

describe('limits', () => {
  it.each([
    [5, 5, ' LIMIT 5'],
    [2.9, 2, ' LIMIT 2'],
    [0.5, null, ''],
    [0, null, ''],
    [-3, null, ''],
    [Number.NaN, null, ''],
    [Number.POSITIVE_INFINITY, null, ''],
    [null, null, ''],
    [undefined, null, ''],
  ])('%s limits to %s', (limit, whole, clause) => {
    expect(wholeLimit(limit)).toBe(whole);
    expect(limitClause(limit)).toBe(clause);
  });
});
