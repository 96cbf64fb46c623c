// The "what else goes" line of delete confirmations.

import { describe, expect, it } from 'vitest';
import { alsoDeletedText } from './deleteTexts';

describe('alsoDeletedText', () => {
  it.each([
    ['nothing else', { files: [], planEvents: 0 }, null],
    ['one file', { files: ['a.pdf'], planEvents: 0 }, 'Med følger også 1 fil. Filen: “a.pdf”.'],
    [
      'assignments, files and events',
      { files: ['a.pdf', 'b.png'], planEvents: 3, assignments: 2 },
      'Med følger også 2 opgaver, 2 filer og 3 begivenheder i kalenderen. Filerne: “a.pdf” og “b.png”.',
    ],
    ['one event', { files: [], planEvents: 1 }, 'Med følger også 1 begivenhed i kalenderen.'],
    [
      'more files than are named',
      { files: ['1', '2', '3', '4', '5', '6', '7', '8', '9', '10'], planEvents: 0 },
      'Med følger også 10 filer. Filerne: “1”, “2”, “3”, “4”, “5”, “6”, “7”, “8” og 2 andre.',
    ],
  ])('%s', (_name, contents, expected) => {
    expect(alsoDeletedText(contents)).toBe(expected);
  });
});
