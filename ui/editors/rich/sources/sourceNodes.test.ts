// @vitest-environment jsdom
// The live citation and reference-list views over a real library: drawn from
// the source as it is now, redrawn when sources change, a deleted source
// falling back to the stored label and leaving the list; the cited ids of a
// document; the list inserted from the toolbar leaves the caret after it.
import { Editor } from '@tiptap/core';
import { afterEach, describe, expect, it } from 'vitest';
import { createSource, deleteSource, updateSource } from '../../../data/sources';
import { useTestDatabase } from '../../../data/testing';
import { editorExtensions } from '../editorBehaviour';
import { parseContent } from '../richDocument';
import { loadSources, resetSourceCacheForTesting } from './sourceCache';
import { citedInStoredContent, citedSourceIds, insertBibliography } from './sourceNodes';

useTestDatabase();

let editors: Editor[] = [];
afterEach(() => {
  editors.forEach((editor) => editor.destroy());
  editors = [];
  resetSourceCacheForTesting();
});

const cite = (source: string, label = '(gammel)', page = '') =>
  `{"type":"citation","attrs":{"source":"${source}","page":"${page}","label":"${label}"}}`;
const paragraph = (...inline: string[]) => `{"type":"paragraph","content":[${inline.join(',')}]}`;
const doc = (...blocks: string[]) => `{"type":"doc","content":[${blocks.join(',')}]}`;
const bibliography = '{"type":"bibliography"}';

function editorWith(json: string): Editor {
  const element = document.createElement('div');
  document.body.append(element);
  const editor = new Editor({ element, extensions: editorExtensions(), content: parseContent(json) });
  editors.push(editor);
  return editor;
}

/** Lets published changes reach the cache and its load finish. */
async function settle() {
  for (let i = 0; i < 5; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
  await loadSources();
}

const hansen = { kind: 'book', title: 'Dansk grammatik', authors: 'Hansen, Jens; Larsen, Mette', year: '2020', publisher: 'Eksempelforlaget' };
const zahle = { kind: 'web', title: 'Om ord', authors: 'Zahle, Ib', year: '2019', url: '' };
const aero = { kind: 'web', title: 'Om øer', authors: 'Ærø, Bo', year: '2018', url: '' };

describe('the citation view', () => {
  it('shows the source as it is now, and the stored label once it is deleted', async () => {
    const id = await createSource(hansen);
    const editor = editorWith(doc(paragraph(cite(id, '(gammel)', '12 - 15'))));
    await settle();
    const view = editor.view.dom.querySelector('.citation')!;
    expect(view.textContent).toBe('(Hansen & Larsen, 2020, s. 12–15)');
    expect(view.getAttribute('title')).toBe('Hansen, J., & Larsen, M. (2020). Dansk grammatik. Eksempelforlaget.');

    await updateSource(id, { year: '2021' });
    await settle();
    expect(view.textContent).toBe('(Hansen & Larsen, 2021, s. 12–15)');

    await deleteSource(id);
    await settle();
    expect(view.textContent).toBe('(gammel)');
    expect(view.classList.contains('citation-missing')).toBe(true);
    expect(view.getAttribute('title')).toBe('Kilden findes ikke længere i dit kildebibliotek');
  });

  it('without a label or source reads "(kilde)"', async () => {
    const editor = editorWith(doc(paragraph(cite('', ''))));
    await settle();
    expect(editor.view.dom.querySelector('.citation')!.textContent).toBe('(kilde)');
  });
});

describe('the reference list view', () => {
  it('lists the cited sources once each, in reference-list order, titles in italics', async () => {
    const [h, z, a] = [await createSource(hansen), await createSource(zahle), await createSource(aero)];
    const editor = editorWith(doc(paragraph(cite(a), cite(z), cite(h), cite(a), cite('gone')), bibliography));
    await settle();
    const entries = [...editor.view.dom.querySelectorAll('.bibliography-entry')];
    expect(entries.map((entry) => entry.textContent)).toEqual([
      'Hansen, J., & Larsen, M. (2020). Dansk grammatik. Eksempelforlaget.',
      'Zahle, I. (2019). Om ord.',
      'Ærø, B. (2018). Om øer.',
    ]);
    expect(entries[0].querySelector('em')!.textContent).toBe('Dansk grammatik.');

    await deleteSource(z);
    await settle();
    expect(editor.view.dom.querySelectorAll('.bibliography-entry')).toHaveLength(2);
  });

  it('follows the text: a citation typed in adds its source, and none left shows the empty sentence', async () => {
    const h = await createSource(hansen);
    const editor = editorWith(doc(paragraph(), bibliography));
    await settle();
    const list = () => editor.view.dom.querySelector('.bibliography')!;
    expect(list().querySelector('.bibliography-empty')!.textContent).toBe(
      'Listen udfyldes automatisk med de kilder, du henviser til i teksten.',
    );
    editor.commands.insertContentAt(1, { type: 'citation', attrs: { source: h, page: '', label: 'x' } });
    expect(list().querySelectorAll('.bibliography-entry')).toHaveLength(1);
    expect(list().querySelector('h2')!.textContent).toBe('Litteraturliste');
  });
});

describe('citedSourceIds', () => {
  it('takes ids in document order, nested blocks included, without repeats or empties', () => {
    const editor = editorWith(
      doc(paragraph(cite('b'), cite('')), `{"type":"blockquote","content":[${paragraph(cite('a'), cite('b'))}]}`),
    );
    expect(citedSourceIds(editor.state.doc)).toEqual(['b', 'a']);
  });
});

describe('citedInStoredContent', () => {
  it.each([
    ['nested citations in order, each once', doc(paragraph(cite('b'), cite('')), `{"type":"blockquote","content":[${paragraph(cite('a'), cite('b'))}]}`), ['b', 'a']],
    ['a document without citations', doc(paragraph('{"type":"text","text":"Hej"}')), []],
    ['text that is not JSON', '{"type":"doc",', []],
    ['an empty text', '', []],
    ['a citation whose source is no text', '{"type":"doc","content":[{"type":"citation","attrs":{"source":7}}]}', []],
  ])('%s', (_name, json, ids) => {
    expect(citedInStoredContent(json)).toEqual(ids);
  });
});

describe('inserting the reference list', () => {
  const blockNames = (editor: Editor) => (editor.getJSON().content ?? []).map((block) => block.type);

  it.each([
    ['an empty text', doc(paragraph()), 1, ['bibliography', 'paragraph']],
    ['the end of a paragraph', doc(paragraph('{"type":"text","text":"Slut"}')), 5, ['paragraph', 'bibliography', 'paragraph']],
    [
      'a paragraph followed by another',
      doc(paragraph('{"type":"text","text":"Før"}'), paragraph('{"type":"text","text":"Efter"}')),
      4,
      ['paragraph', 'bibliography', 'paragraph', 'paragraph'],
    ],
  ])('at %s puts the caret in a new paragraph after the list', (_where, json, caret, blocks) => {
    const editor = editorWith(json);
    editor.commands.setTextSelection(caret);
    insertBibliography(editor);
    expect(blockNames(editor)).toEqual(blocks);
    const { selection } = editor.state;
    expect(selection.empty).toBe(true);
    expect(selection.$from.parent.type.name).toBe('paragraph');
    expect(selection.$from.parent.textContent).toBe('');
    expect(selection.$from.index(0)).toBe(blocks.indexOf('bibliography') + 1);

    // Typing goes into that paragraph, and a list can be started there.
    editor.commands.insertContent('Kilder');
    editor.commands.toggleTaskList();
    expect(blockNames(editor)).toEqual(blocks.map((name, at) => (at === blocks.indexOf('bibliography') + 1 ? 'taskList' : name)));
    expect(editor.state.doc.textContent).toContain('Kilder');
  });
});
