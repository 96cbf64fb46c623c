// Subject icons and tints: unknown stored keys fall back to the open book and the sky tint.
import { BookOpen, Calculator } from 'lucide-react';
import { describe, expect, it } from 'vitest';
import { subjectIconFor, tintClass } from './subjects';

describe('stored keys', () => {
  it.each([
    ['calc', Calculator],
    ['unknown', BookOpen],
    [null, BookOpen],
  ])('icon %j', (key, icon) => {
    expect(subjectIconFor(key)).toBe(icon);
  });

  it.each([
    ['coral', 'tint-coral'],
    ['purple', 'tint-sky'],
    [undefined, 'tint-sky'],
  ])('colour %j', (key, tint) => {
    expect(tintClass(key)).toBe(tint);
  });
});
