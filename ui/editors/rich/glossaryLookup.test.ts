// @vitest-environment jsdom
// The glossary lookup: the name taken from the selection, and the term found
// by it (linked to the note) or not found.
import { Editor } from '@tiptap/core';
import { afterEach, describe, expect, it } from 'vitest';
import { createNote } from '../../data/notes';
import { createTerm, listNoteTerms } from '../../data/terms';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { lookUpTerm, lookupName } from './glossaryLookup';
import { parseContent } from './richDocument';
import { richExtensions } from './richExtensions';

let editors: Editor[] = [];
afterEach(() => {
  editors.forEach((editor) => editor.destroy());
  editors = [];
});

const paragraph = (text: string) => `{"type":"paragraph","content":[{"type":"text","text":"${text}"}]}`;

function selected(blocks: string[], from: number, to: number): string {
  const editor = new Editor({ extensions: richExtensions(), content: parseContent(`{"type":"doc","content":[${blocks.join(',')}]}`) });
  editors.push(editor);
  editor.commands.setTextSelection({ from, to });
  return lookupName(editor.state);
}

describe('the name looked up', () => {
  it.each([
    ['a word with a full stop', [paragraph('Fotosyntese.')], 1, 13, 'Fotosyntese'],
    ['trailing punctuation and blanks', [paragraph(' Celle?! ')], 1, 10, 'Celle'],
    ['across two paragraphs', [paragraph('Lys'), paragraph('energi')], 1, 12, 'Lys energi'],
    ['nothing selected', [paragraph('abc')], 2, 2, ''],
    ['a long selection, cut before a character of two units', [paragraph(`${'a'.repeat(99)}😀b`)], 1, 103, 'a'.repeat(99)],
  ])('%s', (_name, blocks, from, to, name) => {
    expect(selected(blocks, from, to)).toBe(name);
  });
});

describe('looking up a term', () => {
  useTestDatabase();

  it('finds the term in another letter case and links it to the note; an unknown name finds nothing', async () => {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Planter');
    const termId = await createTerm({ name: 'Fotosyntese', subject_id: subjectId });
    expect((await lookUpTerm('fotosyntese', noteId))?.id).toBe(termId);
    expect((await listNoteTerms(noteId)).map((term) => term.id)).toEqual([termId]);
    expect(await lookUpTerm('Respiration', noteId)).toBeNull();
    expect(await lookUpTerm('', noteId)).toBeNull();
  });
});
