// The formats each kind offers and the saved toasts' type texts.

import { describe, expect, it } from 'vitest';
import { downloadChoices, savedAs } from './choices';

describe('downloadChoices', () => {
  it.each([
    ['note', ['pdf:Download som PDF', 'docx:Download som Word (.docx)']],
    ['document', ['pdf:Download som PDF', 'docx:Download som Word (.docx)']],
    ['sheet', ['pdf:Download som PDF', 'xlsx:Download til Excel (.xlsx)', 'csv:Download som CSV (kun tal og tekst)']],
    ['presentation', []],
  ])('%s', (kind, expected) => {
    expect(downloadChoices(kind).map((choice) => `${choice.format}:${choice.label}`)).toEqual(expected);
  });
});

describe('savedAs', () => {
  it.each([
    ['pdf', 'Gemt som PDF'],
    ['docx', 'Gemt som Word-dokument'],
    ['xlsx', 'Gemt til Excel'],
    ['csv', 'Gemt som CSV'],
  ] as const)('%s', (format, text) => expect(savedAs(format)).toBe(text));
});
