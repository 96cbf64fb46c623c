// @vitest-environment jsdom
// What the program adds to editing, through the editor's real handlers:
// "[[" (where it opens the picker and where it stays text), pasted HTML and
// pasted pictures, where pictures go, links in the read-only viewer (never
// followed on a plain click), and live note-link titles on a real database.
import { Editor } from '@tiptap/core';
import { Slice } from '@tiptap/pm/model';
import { TextSelection } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNote, deleteNote, renameNote, saveNoteContent } from '../../data/notes';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { editorExtensions, imageInsertPosition, MISSING_NOTE_TITLE, OPEN_NOTE_EVENT, PICK_LINK_EVENT } from './editorBehaviour';
import NoteViewer from './NoteViewer';
import { documentChange } from './RichEditor';
import { documentFromContent, parseContent, serializeDocument } from './richDocument';
import type { PickedFile } from '../../data/attachments';

// Note-link views read titles from the database, in every group.
const db = useTestDatabase();

let editors: Editor[] = [];
afterEach(() => {
  editors.forEach((editor) => editor.destroy());
  editors = [];
  cleanup();
});

function editorWith(json: string, onUploadImage?: (file: PickedFile) => Promise<string>): Editor {
  const element = document.createElement('div');
  document.body.append(element);
  const editor = new Editor({ element, extensions: editorExtensions(undefined, { onUploadImage }), content: parseContent(json) });
  editors.push(editor);
  return editor;
}

const doc = (...blocks: string[]) => `{"type":"doc","content":[${blocks.join(',')}]}`;
const paragraph = (text: string) => `{"type":"paragraph","content":[{"type":"text","text":"${text}"}]}`;
const code = (text: string) => `{"type":"codeBlock","attrs":{"language":null},"content":[{"type":"text","text":"${text}"}]}`;

/** Types one "[" at `pos` through the editor's text-input handlers, as a key press would. */
function typeBracket(view: EditorView, pos: number, to = pos): boolean {
  return view.someProp('handleTextInput', (handle) => handle(view, pos, to, '[', () => view.state.tr)) ?? false;
}

describe('"[[" for a note link', () => {
  it.each([
    ['after "[" in a paragraph', doc(paragraph('Se [')), 5, true, doc(paragraph('Se '))],
    ['after "[" at the start of the text', doc(paragraph('[')), 2, true, doc('{"type":"paragraph"}')],
    ['after "[" in a heading', doc('{"type":"heading","attrs":{"level":2},"content":[{"type":"text","text":"a["}]}'), 3, true, doc('{"type":"heading","attrs":{"level":2},"content":[{"type":"text","text":"a"}]}')],
    ['in a code block', doc(code('a[')), 3, false, null],
    ['after another character', doc(paragraph('Se x')), 5, false, null],
    ['at the very start', doc('{"type":"paragraph"}'), 1, false, null],
  ])('%s', (_name, stored, pos, opens, after) => {
    const editor = editorWith(stored);
    const picked = vi.fn();
    editor.view.dom.addEventListener(PICK_LINK_EVENT, picked);
    expect(typeBracket(editor.view, pos)).toBe(opens);
    expect(picked).toHaveBeenCalledTimes(opens ? 1 : 0);
    expect(serializeDocument(editor.state.doc)).toBe(after ?? stored);
  });

  it('does nothing over a selection', () => {
    const editor = editorWith(doc(paragraph('Se [ord')));
    expect(typeBracket(editor.view, 5, 8)).toBe(false);
  });
});

function pasteEvent(data: { html?: string; files?: File[] }): ClipboardEvent {
  const event = new Event('paste', { cancelable: true }) as ClipboardEvent;
  Object.defineProperty(event, 'clipboardData', {
    value: { files: data.files ?? [], getData: (type: string) => (type === 'text/html' ? data.html ?? '' : ''), types: [] },
  });
  return event;
}

function paste(editor: Editor, data: { html?: string; files?: File[] }): boolean {
  const { view } = editor;
  return view.someProp('handlePaste', (handle) => handle(view, pasteEvent(data), Slice.empty)) ?? false;
}

describe('pasting', () => {
  it('keeps a pasted note link and drops a picture given as a data address', () => {
    const editor = editorWith('');
    expect(paste(editor, { html: '<span data-note-link data-note="abc">Ide</span><img src="data:image/png;base64,AA==">' })).toBe(true);
    expect(serializeDocument(editor.state.doc)).toBe(
      doc('{"type":"paragraph","content":[{"type":"noteLink","attrs":{"note":"abc","label":"Ide"}}]}'),
    );
  });

  it('leaves HTML pasted into code to the framework, which pastes its plain text', () => {
    const editor = editorWith(doc(code('x')));
    expect(paste(editor, { html: '<p><b>fed</b></p>' })).toBe(false);
  });

  it('uploads two pasted pictures in order and puts them after the block the caret is in', async () => {
    const uploads: string[] = [];
    const upload = vi.fn(async (file: PickedFile) => (uploads.push(file.name), `id-${file.name}`));
    const editor = editorWith(doc(paragraph('ab')), upload);
    editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, 2)));
    const files = [new File(['1'], 'a.png', { type: 'image/png' }), new File(['2'], 'b.heic', { type: '' })];
    expect(paste(editor, { files })).toBe(true);
    await waitFor(() => expect(editor.state.doc.childCount).toBe(3));
    expect(uploads).toEqual(['a.png', 'b.heic']);
    expect(serializeDocument(editor.state.doc)).toBe(
      doc(
        paragraph('ab'),
        '{"type":"image","attrs":{"src":null,"alt":"a.png","title":null,"attachment":"id-a.png"}}',
        '{"type":"image","attrs":{"src":null,"alt":"b.heic","title":null,"attachment":"id-b.heic"}}',
      ),
    );
  });

  it('leaves a pasted PDF to the framework and uploads nothing', () => {
    const upload = vi.fn(async () => 'x');
    const editor = editorWith('', upload);
    expect(paste(editor, { files: [new File(['%PDF'], 'a.pdf', { type: 'application/pdf' })] })).toBe(false);
    expect(upload).not.toHaveBeenCalled();
  });
});

describe('where a picture goes', () => {
  const stored = doc(paragraph('abc'), '{"type":"horizontalRule"}');
  it.each([
    ['at the start of a paragraph: before it', 1, 0],
    ['inside the text: after the paragraph', 2, 5],
    ['at the end of the text: after the paragraph', 4, 5],
    ['between blocks: there', 5, 5],
  ])('%s', (_name, pos, expected) => {
    expect(imageInsertPosition(documentFromContent(stored), pos)).toBe(expected);
  });
});

describe('the change report', () => {
  it('carries the same JSON and text as an eager serialisation', () => {
    const node = documentFromContent(doc(paragraph('A'), '{"type":"bulletList","content":[{"type":"listItem","content":[' + paragraph('B') + ']}]}'));
    const change = documentChange(node);
    expect(change.json).toBe(serializeDocument(node));
    expect(change.text).toBe('A\n\n\nB');
  });
});

describe('links in the viewer', () => {
  it('a plain click follows nothing; Ctrl+click opens the address with https in front, outside the window', () => {
    const opened = vi.spyOn(window, 'open').mockReturnValue(null);
    const stored = doc('{"type":"paragraph","content":[{"type":"text","marks":[{"type":"link","attrs":{"href":"eksempel.dk"}}],"text":"Eksempel"}]}');
    const { container } = render(
      <MemoryRouter>
        <NoteViewer json={stored} />
      </MemoryRouter>,
    );
    const link = container.querySelector('a')!;
    expect(link.closest('[contenteditable="false"]')).not.toBeNull();
    expect(fireEvent.click(link)).toBe(false);
    expect(opened).not.toHaveBeenCalled();
    expect(fireEvent.click(link, { ctrlKey: true })).toBe(false);
    expect(opened).toHaveBeenCalledWith('https://eksempel.dk', '_blank', 'noopener');
  });
});

describe('a stored link whose address was refused', () => {
  it('is shown without an address and opens nothing on Ctrl+click', () => {
    const opened = vi.spyOn(window, 'open').mockReturnValue(null);
    const stored = doc('{"type":"paragraph","content":[{"type":"text","marks":[{"type":"link","attrs":{"href":"javascript:alert(1)"}}],"text":"x"}]}');
    const { container } = render(
      <MemoryRouter>
        <NoteViewer json={stored} />
      </MemoryRouter>,
    );
    const link = container.querySelector('a')!;
    expect(link.getAttribute('href')).toBe('');
    expect(fireEvent.click(link, { ctrlKey: true })).toBe(false);
    expect(opened).not.toHaveBeenCalled();
  });
});

describe('note-link views', () => {

  it('show the live title, follow renames, and mark a deleted note missing', async () => {
    const { subjectId } = await makeTree();
    const target = await createNote(subjectId, null, 'note', 'Fotosyntese');
    const editor = editorWith(doc(`{"type":"paragraph","content":[{"type":"noteLink","attrs":{"note":"${target}","label":"Gammel titel"}}]}`));
    const view = () => editor.view.dom.querySelector<HTMLElement>('.note-link')!;
    const opened = vi.fn();
    editor.view.dom.addEventListener(OPEN_NOTE_EVENT, (event) => opened((event as CustomEvent).detail));

    await waitFor(() => expect(view().textContent).toBe('Fotosyntese'));
    expect(view().title).toBe('Åbn “Fotosyntese”');
    fireEvent.click(view());
    expect(opened).toHaveBeenCalledWith({ id: target });

    await act(() => renameNote(target, 'Lys og planter'));
    await waitFor(() => expect(view().textContent).toBe('Lys og planter'));

    await act(() => deleteNote(target));
    await waitFor(() => expect(view().classList.contains('note-link-missing')).toBe(true));
    expect(view().textContent).toBe('Gammel titel');
    expect(view().title).toBe(MISSING_NOTE_TITLE);
    opened.mockClear();
    fireEvent.click(view());
    expect(opened).not.toHaveBeenCalled();
  });

  it('read titles again on note changes, not on content saves', async () => {
    const { subjectId } = await makeTree();
    const target = await createNote(subjectId, null, 'note', 'Celler');
    const editor = editorWith(doc(`{"type":"paragraph","content":[{"type":"noteLink","attrs":{"note":"${target}","label":"x"}}]}`));
    await waitFor(() => expect(editor.view.dom.querySelector('.note-link')!.textContent).toBe('Celler'));
    const select = vi.spyOn(db(), 'select');
    const titleReads = () => select.mock.calls.filter(([sql]) => sql.startsWith('SELECT id, title FROM note')).length;
    await saveNoteContent(target, '', '');
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(titleReads()).toBe(0);
    await renameNote(target, 'Cellen');
    await waitFor(() => expect(titleReads()).toBe(1));
  });
});
