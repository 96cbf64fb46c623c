// @vitest-environment jsdom
// Citations: the space put before and after a new one, by what stands before
// the caret; changing one in place; the double-click that asks for editing
// (only where the text is editable).
import { Editor } from '@tiptap/core';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EDIT_CITATION_EVENT, insertCitation, updateCitation } from './citations';
import { editorExtensions, viewerExtensions } from './editorBehaviour';
import { parseContent, serializeDocument } from './richDocument';
import { useTestDatabase } from '../../data/testing';

// The citation views read the source library.
useTestDatabase();

let editors: Editor[] = [];
afterEach(() => {
  editors.forEach((editor) => editor.destroy());
  editors = [];
});

function editorAt(json: string, caret: number, editable = true): Editor {
  const element = document.createElement('div');
  document.body.append(element);
  const editor = new Editor({ element, editable, extensions: editable ? editorExtensions() : viewerExtensions(), content: parseContent(json) });
  editor.commands.setTextSelection(caret);
  editors.push(editor);
  return editor;
}

const doc = (...blocks: string[]) => `{"type":"doc","content":[${blocks.join(',')}]}`;
const cite = '{"type":"citation","attrs":{"source":"s1","page":"12","label":"(Hansen, 2020, s. 12)"}}';
const attrs = { source: 's1', page: ' 12 ', label: '(Hansen, 2020, s. 12)' };
const noteLink = '{"type":"noteLink","attrs":{"note":"n","label":"Ide"}}';

describe('inserting a citation', () => {
  it.each([
    ['right after a word', doc('{"type":"paragraph","content":[{"type":"text","text":"Se"}]}'), 3, `{"type":"text","text":"Se "},${cite},{"type":"text","text":" "}`],
    ['after a space', doc('{"type":"paragraph","content":[{"type":"text","text":"Se "}]}'), 4, `{"type":"text","text":"Se "},${cite},{"type":"text","text":" "}`],
    ['at the very start', doc('{"type":"paragraph"}'), 1, `${cite},{"type":"text","text":" "}`],
    ['right after a note link', doc(`{"type":"paragraph","content":[${noteLink}]}`), 2, `${noteLink},{"type":"text","text":" "},${cite},{"type":"text","text":" "}`],
  ])('%s', (_name, stored, caret, content) => {
    const editor = editorAt(stored, caret);
    insertCitation(editor, attrs);
    expect(serializeDocument(editor.state.doc)).toBe(doc(`{"type":"paragraph","content":[${content}]}`));
  });

  it('at the start of a second paragraph adds only the space after it', () => {
    const editor = editorAt(doc('{"type":"paragraph","content":[{"type":"text","text":"a"}]}', '{"type":"paragraph"}'), 4);
    insertCitation(editor, attrs);
    expect(serializeDocument(editor.state.doc)).toBe(
      doc('{"type":"paragraph","content":[{"type":"text","text":"a"}]}', `{"type":"paragraph","content":[${cite},{"type":"text","text":" "}]}`),
    );
  });
});

describe('changing a citation', () => {
  it('gives the citation at the position the new source, page and text', () => {
    const editor = editorAt(doc(`{"type":"paragraph","content":[${cite}]}`), 1);
    expect(updateCitation(editor, 1, { source: 's2', page: '3-4', label: '(Berg, 2019, s. 3-4)' })).toBe(true);
    expect(editor.state.doc.nodeAt(1)!.attrs).toEqual({ source: 's2', page: '3-4', label: '(Berg, 2019, s. 3-4)' });
    expect(updateCitation(editor, 0, attrs)).toBe(false);
  });

  it.each([
    ['asks for editing in the editor', true, [{ pos: 1, page: '12', source: 's1' }]],
    ['asks nothing in the viewer', false, []],
  ])('a double-click %s', (_name, editable, details) => {
    const editor = editorAt(doc(`{"type":"paragraph","content":[${cite}]}`), 1, editable);
    const asked = vi.fn();
    editor.view.dom.addEventListener(EDIT_CITATION_EVENT, (event) => asked((event as CustomEvent).detail));
    editor.view.dom.querySelector('.citation')!.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    expect(asked.mock.calls.map(([detail]) => detail)).toEqual(details);
  });
});
