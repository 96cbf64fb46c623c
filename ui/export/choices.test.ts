// The menu text of each format and the saved toasts' type texts.

import { describe, expect, it } from 'vitest';
import { downloadLabel, savedAs } from './choices';

describe('downloadLabel', () => {
  it.each([
    ['pdf', 'Download som PDF'],
    ['docx', 'Download som Word (.docx)'],
    ['xlsx', 'Download til Excel (.xlsx)'],
    ['csv', 'Download som CSV (kun tal og tekst)'],
  ] as const)('%s', (format, text) => expect(downloadLabel(format)).toBe(text));
});

describe('savedAs', () => {
  it.each([
    ['pdf', 'Gemt som PDF'],
    ['docx', 'Gemt som Word-dokument'],
    ['xlsx', 'Gemt til Excel'],
    ['csv', 'Gemt som CSV'],
  ] as const)('%s', (format, text) => expect(savedAs(format)).toBe(text));
});
