// @vitest-environment jsdom
// The folder delete confirmation: it counts and names everything that goes,
// files too, and says "Mappen er tom." only when nothing does.

import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { deleteFolderBody } from './SubjectWorkspaceTexts';

const text = (counts: Parameters<typeof deleteFolderBody>[0]) => render(<p>{deleteFolderBody(counts)}</p>).container.textContent;

describe('deleteFolderBody', () => {
  it.each([
    [{ folders: 0, notes: 0, files: [] }, 'Mappen er tom.'],
    [{ folders: 0, notes: 0, files: ['Opgave.pdf'] }, 'Mappen indeholder 1 fil, som også slettes permanent. Filen: “Opgave.pdf”.'],
    [{ folders: 2, notes: 1, files: [] }, 'Mappen indeholder 2 undermapper og 1 note, som også slettes permanent.'],
    [
      { folders: 1, notes: 3, files: ['a.pdf', 'b.png'] },
      'Mappen indeholder 1 undermappe, 3 noter og 2 filer, som også slettes permanent. Filerne: “a.pdf” og “b.png”.',
    ],
    [
      { folders: 0, notes: 0, files: ['1', '2', '3', '4', '5', '6', '7', '8', '9', '10'] },
      'Mappen indeholder 10 filer, som også slettes permanent. Filerne: “1”, “2”, “3”, “4”, “5”, “6”, “7”, “8” og 2 andre.',
    ],
  ])('%j reads %j', (counts, expected) => {
    expect(text(counts)).toBe(expected);
  });
});
