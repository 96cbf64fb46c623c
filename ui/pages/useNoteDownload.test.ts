// The subtitles the note and assignment pages give their downloads.
import { describe, expect, it } from 'vitest';
import { assignmentSubtitle, noteSubtitle } from './useNoteDownload';

describe('subtitles', () => {
  it.each([
    ['Dansk', '2026-12-20', 'Dansk · Afleveres 20. december 2026'],
    ['Dansk', '2027-01-01', 'Dansk · Afleveres 1. januar 2027'],
    [null, '2026-03-29', 'Afleveres 29. marts 2026'],
    ['Dansk', null, 'Dansk'],
  ])('an assignment in %s due %s reads "%s"', (subject, due, expected) => {
    expect(assignmentSubtitle(subject, due)).toBe(expected);
  });

  it('names the subject and the day of a note', () => {
    expect(noteSubtitle('Biologi', new Date(2026, 11, 31, 23, 30))).toBe('Biologi · 31. december 2026');
    expect(noteSubtitle(null, new Date(2026, 11, 31))).toBe('31. december 2026');
  });
});
