// @vitest-environment jsdom
// The stored rich-text format: what an untouched new note saves, the compact
// JSON with its key order (the back-link search relies on it), the plain
// text, HTML from outside (what is kept, what is dropped) and unreadable text.
import { Editor } from '@tiptap/core';
import { afterEach, describe, expect, it } from 'vitest';
import { listBacklinks } from '../../data/noteLinks';
import { createNote, saveNoteContent } from '../../data/notes';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { cutText } from '../../data/textCut';
import {
  documentFromContent,
  EMPTY_DOCUMENT_JSON,
  htmlToDocument,
  parseContent,
  plainText,
  serializeDocument,
} from './richDocument';
import { richExtensions } from './richExtensions';

let editors: Editor[] = [];
afterEach(() => {
  editors.forEach((editor) => editor.destroy());
  editors = [];
});

function editorWith(json: string): Editor {
  const editor = new Editor({ extensions: richExtensions(), content: parseContent(json) });
  editors.push(editor);
  return editor;
}

const noteLinkB = '{"type":"noteLink","attrs":{"note":"n-2","label":"B"}}';

describe('stored form', () => {
  it.each([
    ['empty text', ''],
    ['blanks', '  '],
    ['text that is not JSON', '{bad'],
  ])('%s opens as one empty paragraph and saves back as such', (_name, stored) => {
    expect(serializeDocument(editorWith(stored).state.doc)).toBe('{"type":"doc","content":[{"type":"paragraph"}]}');
    expect(EMPTY_DOCUMENT_JSON).toBe('{"type":"doc","content":[{"type":"paragraph"}]}');
  });

  it('writes a note link with the note id first and no spaces', () => {
    const editor = editorWith('');
    editor.commands.setContent({
      type: 'doc',
      content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Se ' }, { type: 'noteLink', attrs: { label: 'B', note: 'n-2' } }] }],
    });
    expect(serializeDocument(editor.state.doc)).toBe(
      `{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Se "},${noteLinkB}]}]}`,
    );
  });

  it('writes every attribute with its default, and marks in the schema\'s order', () => {
    const stored =
      '{"type":"doc","content":[{"type":"orderedList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","marks":[{"type":"bold"},{"type":"link","attrs":{"href":"https://eksempel.dk"}}],"text":"x"}]}]}]},{"type":"image","attrs":{"attachment":"a-1","alt":"kat.png"}}]}';
    expect(serializeDocument(documentFromContent(stored))).toBe(
      '{"type":"doc","content":[{"type":"orderedList","attrs":{"start":1,"type":null},"content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","marks":[{"type":"link","attrs":{"href":"https://eksempel.dk","target":null,"rel":"noopener noreferrer","class":null}},{"type":"bold"}],"text":"x"}]}]}]},{"type":"image","attrs":{"src":null,"alt":"kat.png","title":null,"attachment":"a-1"}}]}',
    );
  });

  it('renders an ordered list starting at 1 as a plain ol, another start with the attribute', () => {
    const list = (start: number) =>
      `{"type":"doc","content":[{"type":"orderedList","attrs":{"start":${start}},"content":[{"type":"listItem","content":[{"type":"paragraph"}]}]}]}`;
    expect(editorWith(list(1)).getHTML()).toContain('<ol>');
    expect(editorWith(list(3)).getHTML()).toContain('<ol start="3">');
  });
});

describe('back-links find the stored form', () => {
  useTestDatabase();

  it('finds the note that links to X and not the one that links elsewhere', async () => {
    const { subjectId: subject } = await makeTree();
    const target = await createNote(subject, null, 'note', 'X');
    const linking = await createNote(subject, null, 'note', 'Linker');
    const other = await createNote(subject, null, 'note', 'Anden');
    const withLink = (id: string) => {
      const editor = editorWith('');
      editor.commands.insertContent({ type: 'noteLink', attrs: { note: id, label: 'X' } });
      return serializeDocument(editor.state.doc);
    };
    await saveNoteContent(linking, withLink(target), 'X');
    await saveNoteContent(other, withLink(`${target}-0`), 'X');
    expect((await listBacklinks(target)).map((note) => note.id)).toEqual([linking]);
  });
});

describe('plain text', () => {
  const doc = (...blocks: string[]) => `{"type":"doc","content":[${blocks.join(',')}]}`;
  const paragraph = (text: string) => `{"type":"paragraph","content":[{"type":"text","text":"${text}"}]}`;
  const calc = (expr: string, result: string) => `{"type":"mathCalc","attrs":{"expr":"${expr}","result":"${result}","ok":true}}`;

  it.each([
    ['a paragraph then a bullet list', doc(paragraph('A'), `{"type":"bulletList","content":[{"type":"listItem","content":[${paragraph('B')}]}]}`), 'A\n\n\nB'],
    ['a hard break', doc('{"type":"paragraph","content":[{"type":"text","text":"a"},{"type":"hardBreak"},{"type":"text","text":"b"}]}'), 'a\nb'],
    ['a note link and a citation', doc(`{"type":"paragraph","content":[${noteLinkB},{"type":"citation","attrs":{"source":"s","page":"","label":"(Hansen, 2020)"}}]}`), 'B(Hansen, 2020)'],
    ['a reference list', doc('{"type":"bibliography"}'), 'Litteraturliste'],
    ['an image and a rule', doc(paragraph('a'), '{"type":"image","attrs":{"src":"https://x.dk/a.png"}}', '{"type":"horizontalRule"}'), 'a\n\n'],
    ['an equation solved', doc(calc('2x+3=7', 'x = 2')), '2x+3=7  ⇒  x = 2'],
    ['a sum with an "=" result', doc(calc('2+3', '= 5')), '2+3 = 5'],
    ['a line not computed yet', doc(calc('5a+2', '')), '5a+2'],
    ['an empty line', doc(calc('', 'x')), ''],
  ])('%s', (_name, stored, text) => {
    expect(plainText(documentFromContent(stored))).toBe(text);
  });
});

describe('HTML from outside', () => {
  const blocks = (html: string) => htmlToDocument(html).toJSON().content;

  it('keeps a note link and drops a picture given as a data address', () => {
    const doc = htmlToDocument('<span data-note-link data-note="abc">Ide</span><img src="data:image/png;base64,AA==">');
    const found: string[] = [];
    doc.descendants((node) => void found.push(node.type.name));
    expect(found).toEqual(['paragraph', 'noteLink']);
    expect(doc.firstChild!.firstChild!.attrs).toEqual({ note: 'abc', label: 'Ide' });
  });

  it.each([
    ['https', 'https://eksempel.dk/a', 'https://eksempel.dk/a'],
    ['http', 'http://eksempel.dk', 'http://eksempel.dk'],
    ['mail', 'mailto:a@b.dk', 'mailto:a@b.dk'],
    ['relative', 'noter/a.html', 'noter/a.html'],
    ['script', 'javascript:alert(1)', null],
    ['script hidden by a tab', 'java\tscript:alert(1)', null],
    ['data', 'data:text/html,<b>x</b>', null],
    ['file', 'file:///etc/passwd', null],
    ['phone', 'tel:12345678', null],
  ])('a %s link', (_name, href, kept) => {
    const text = blocks(`<p><a href="${href}">x</a></p>`)![0].content![0];
    expect(text.marks?.[0]?.attrs?.href ?? null).toBe(kept);
  });

  it.each([
    ['https', '<img src="https://eksempel.dk/a.png" alt="a">', { src: 'https://eksempel.dk/a.png', alt: 'a', title: null, attachment: null }],
    ['object URL', '<img src="blob:tavrun://localhost/1">', { src: 'blob:tavrun://localhost/1', alt: null, title: null, attachment: null }],
    ['attachment', '<img src="blob:x" data-attachment="a-1" alt="kat.png">', { src: null, alt: 'kat.png', title: null, attachment: 'a-1' }],
    ['asset address', '<img src="asset://localhost/etc/passwd">', null],
    ['data address', '<img src="data:image/png;base64,AA==">', null],
    ['plain http', '<img src="http://eksempel.dk/a.png">', null],
  ])('a picture by %s address', (_name, html, attrs) => {
    const image = blocks(html)?.find((node: { type: string }) => node.type === 'image') as { attrs?: unknown } | undefined;
    expect(image?.attrs ?? null).toEqual(attrs);
  });

  it('reads the own atoms from their HTML forms', () => {
    const doc = htmlToDocument(
      '<p><span data-citation data-source="s1" data-page="12">(Hansen, 2020)</span></p><div data-bibliography>Litteraturliste</div><div data-math-calc data-expr="2+3" data-result="= 5" data-ok="nej"></div><div data-math-calc data-expr="1/0" data-result="fejl" data-ok="false"></div>',
    );
    expect(doc.toJSON().content).toEqual([
      { type: 'paragraph', content: [{ type: 'citation', attrs: { source: 's1', page: '12', label: '(Hansen, 2020)' } }] },
      { type: 'bibliography' },
      { type: 'mathCalc', attrs: { expr: '2+3', result: '= 5', ok: true } },
      { type: 'mathCalc', attrs: { expr: '1/0', result: 'fejl', ok: false } },
    ]);
  });

  it('runs nothing while reading', () => {
    const before = document.body.innerHTML;
    (window as unknown as { hit?: boolean }).hit = false;
    htmlToDocument('<img src="https://x.dk/a.png" onerror="window.hit=true"><script>window.hit=true</script><p>ok</p>');
    expect((window as unknown as { hit?: boolean }).hit).toBe(false);
    expect(document.body.innerHTML).toBe(before);
  });
});

describe('length cuts', () => {
  it.each([
    ['short enough', 'abc', 5, 'abc'],
    ['plain letters', 'abcdef', 4, 'abcd'],
    ['a character of two units across the cut', 'ab😀cd', 3, 'ab'],
    ['a character of two units just inside', 'ab😀cd', 4, 'ab😀'],
  ])('%s', (_name, text, max, cut) => {
    expect(cutText(text, max)).toBe(cut);
  });
});
