// @vitest-environment jsdom
// The editor component: the change report after an edit (never at mount),
// the statistics line, the link prompt's rules (remove, insert as text,
// refuse a script address), the toolbar's titles, the names a screen reader
// reads (the surface, task checkboxes), where pictures from the file chooser
// and the file list go, and the glossary lookup of a selection.
import type { Editor } from '@tiptap/core';
import { TextSelection } from '@tiptap/pm/state';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNote } from '../../data/notes';
import { createTerm, listNoteTerms, listTerms } from '../../data/terms';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { currentImageTarget } from '../../attachments/imageDropTargets';
import { DialogProvider } from '../../shell/kit/dialogs';
import { ToastProvider } from '../../shell/kit/toast';
import type { ContentChange } from '../editorProps';
import { LINK_REFUSED_MESSAGE, RichEditor } from './RichEditor';
import { serializeDocument } from './richDocument';
import type { PickedFile } from '../../data/attachments';

// The pictures put in look their attachment rows up.
useTestDatabase();
afterEach(cleanup);

const doc = (...blocks: string[]) => `{"type":"doc","content":[${blocks.join(',')}]}`;
const linked = (text: string, href: string) =>
  `{"type":"text","marks":[{"type":"link","attrs":{"href":"${href}","target":null,"rel":"noopener noreferrer","class":null}}],"text":"${text}"}`;

async function mount(initialJson: string, onUploadImage?: (file: PickedFile) => Promise<string>, noteId: string | null = null) {
  let editor: Editor | null = null;
  const changes: ContentChange[] = [];
  render(
    <MemoryRouter>
      <ToastProvider>
        <DialogProvider>
          <RichEditor
            initialJson={initialJson}
            onChange={(change) => changes.push(change)}
            onEditor={(e) => (editor = e)}
            onUploadImage={onUploadImage}
            noteId={noteId}
          />
        </DialogProvider>
      </ToastProvider>
    </MemoryRouter>,
  );
  // The editor tells of itself once it is created, a moment after the first render.
  await waitFor(() => expect(editor).not.toBeNull());
  return { editor: () => editor!, changes };
}

async function answerLinkPrompt(answer: string) {
  fireEvent.click(screen.getByRole('button', { name: 'Link' }));
  const field = await screen.findByLabelText('Webadresse');
  fireEvent.change(field, { target: { value: answer } });
  fireEvent.click(screen.getByRole('button', { name: 'Gem link' }));
  await waitFor(() => expect(screen.queryByLabelText('Webadresse')).toBeNull());
}

describe('RichEditor', () => {
  it('reports nothing at mount, then the whole document after an edit, and counts the text', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { editor, changes } = await mount('');
    expect(screen.getByTestId('text-stats').textContent).toBe('0 ord · 0 tegn inkl. mellemrum · 0 uden · 0,0 normalsider');
    expect(changes).toEqual([]);
    act(() => void editor().commands.insertContent('Hej, verden'));
    expect(changes.length).toBe(1);
    expect(changes[0].json).toBe(doc('{"type":"paragraph","content":[{"type":"text","text":"Hej, verden"}]}'));
    expect(changes[0].text).toBe('Hej, verden');
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(screen.getByTestId('text-stats').textContent).toBe('2 ord · 11 tegn inkl. mellemrum · 10 uden · 0,0 normalsider');
    vi.useRealTimers();
  });

  it('names the shortcuts with Ctrl+ in the toolbar', async () => {
    await mount('');
    for (const title of ['Fed (Ctrl+B)', 'Kursiv (Ctrl+I)', 'Understreget (Ctrl+U)', 'Fortryd (Ctrl+Z)', 'Gentag (Ctrl+⇧Z)']) {
      expect(screen.getByRole('button', { name: title })).toBeTruthy();
    }
    expect((screen.getByRole('button', { name: 'Fortryd (Ctrl+Z)' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('names the writing surface and each task checkbox in Danish', async () => {
    const task = (text: string, checked: boolean) =>
      `{"type":"taskItem","attrs":{"checked":${checked}},"content":[{"type":"paragraph"${text ? `,"content":[{"type":"text","text":"${text}"}]` : ''}}]}`;
    const { editor } = await mount(doc(`{"type":"taskList","content":[${task('Læs kapitel 3', true)},${task('', false)}]}`));
    expect(screen.getByRole('textbox', { name: 'Tekst' })).toBe(editor().view.dom);
    const boxes = screen.getAllByRole('checkbox') as HTMLInputElement[];
    expect(boxes.map((box) => [box.getAttribute('aria-label'), box.checked])).toEqual([
      ['Tjekpunkt: Læs kapitel 3', true],
      ['Tomt tjekpunkt', false],
    ]);
    // The name follows the text as it is written.
    act(() => void editor().chain().setTextSelection(editor().state.doc.content.size - 3).insertContent('Husk').run());
    await waitFor(() => expect(screen.getAllByRole('checkbox')[1]!.getAttribute('aria-label')).toBe('Tjekpunkt: Husk'));
  });

  it('inserts the address as linked text when nothing is selected', async () => {
    const { editor } = await mount('');
    await answerLinkPrompt('https://eksempel.dk');
    expect(serializeDocument(editor().state.doc)).toBe(doc(`{"type":"paragraph","content":[${linked('https://eksempel.dk', 'https://eksempel.dk')}]}`));
  });

  it('removes the whole link when the answer is "https://"', async () => {
    const { editor } = await mount(doc(`{"type":"paragraph","content":[{"type":"text","text":"Se "},${linked('her', 'https://eksempel.dk')}]}`));
    act(() => void editor().view.dispatch(editor().state.tr.setSelection(TextSelection.create(editor().state.doc, 6))));
    await answerLinkPrompt('https://');
    expect(serializeDocument(editor().state.doc)).toBe(doc('{"type":"paragraph","content":[{"type":"text","text":"Se her"}]}'));
  });

  it('refuses a script address with a message and changes nothing', async () => {
    const { editor } = await mount(doc('{"type":"paragraph","content":[{"type":"text","text":"klik"}]}'));
    act(() => void editor().commands.setTextSelection({ from: 1, to: 5 }));
    const before = serializeDocument(editor().state.doc);
    await answerLinkPrompt('javascript:alert(1)');
    await screen.findByText(LINK_REFUSED_MESSAGE);
    expect(serializeDocument(editor().state.doc)).toBe(before);
  });
});

const image = (name: string) => `{"type":"image","attrs":{"src":null,"alt":"${name}","title":null,"attachment":"id-${name}"}}`;

describe('pictures put in at the caret', () => {
  const chooseTwo = () => {
    const input = document.querySelector<HTMLInputElement>('input[type="file"]')!;
    const files = [new File(['1'], 'a.png', { type: 'image/png' }), new File(['2'], 'b.png', { type: 'image/png' })];
    fireEvent.change(input, { target: { files } });
  };
  const fromTheList = () => {
    currentImageTarget()!.place('id-a.png', 'a.png');
    currentImageTarget()!.place('id-b.png', 'b.png');
  };

  it.each([
    ['chosen with the toolbar', chooseTwo],
    ['put in from the file list', fromTheList],
  ])('%s go in order after the paragraph the caret is in, which stays whole', async (_name, putIn) => {
    const { editor } = await mount(doc('{"type":"paragraph","content":[{"type":"text","text":"abc"}]}'), async (file) => `id-${file.name}`);
    act(() => void editor().view.dispatch(editor().state.tr.setSelection(TextSelection.create(editor().state.doc, 2))));
    act(putIn);
    await waitFor(() => expect(editor().state.doc.childCount).toBe(3));
    expect(serializeDocument(editor().state.doc)).toBe(
      doc('{"type":"paragraph","content":[{"type":"text","text":"abc"}]}', image('a.png'), image('b.png')),
    );
  });
});

describe('the glossary button', () => {
  const paragraph = (text: string) => doc(`{"type":"paragraph","content":[{"type":"text","text":"${text}"}]}`);
  const nameField = () => screen.getByRole('textbox', { name: /^Begreb/ }) as HTMLInputElement;
  const lookUp = () => fireEvent.click(screen.getByRole('button', { name: 'Fagordbog — markér et ord for at slå det op eller gemme det som begreb' }));

  async function noteWith(text: string) {
    const { subjectId } = await makeTree();
    const noteId = await createNote(subjectId, null, 'note', 'Planter');
    const { editor } = await mount(paragraph(text), undefined, noteId);
    act(() => void editor().commands.setTextSelection({ from: 1, to: text.length + 1 }));
    return noteId;
  }

  it('opens the saved term of the selected word and links it to the note', async () => {
    const termId = await createTerm({ name: 'Fotosyntese', definition: 'Planters brug af lys' });
    const noteId = await noteWith('fotosyntese.');
    lookUp();
    await screen.findByRole('heading', { name: 'Begreb' });
    expect(nameField().value).toBe('Fotosyntese');
    expect((await listNoteTerms(noteId)).map((term) => term.id)).toEqual([termId]);
  });

  it('offers a word the glossary lacks as a new term, saved linked to the note', async () => {
    const noteId = await noteWith('Respiration');
    lookUp();
    await screen.findByRole('heading', { name: 'Nyt begreb' });
    expect(nameField().value).toBe('Respiration');
    fireEvent.click(screen.getByRole('button', { name: 'Gem' }));
    await screen.findByText('Begrebet er gemt i fagordbogen');
    expect(screen.queryByRole('heading', { name: 'Nyt begreb' })).toBeNull();
    expect((await listTerms()).map((term) => term.name)).toEqual(['Respiration']);
    expect((await listNoteTerms(noteId)).map((term) => term.name)).toEqual(['Respiration']);
  });
});
