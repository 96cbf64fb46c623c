// @vitest-environment jsdom
// Citations through the editor: the toolbar's button inserts the chosen
// source with its in-text citation and links it to the assignment; a
// double-click opens the picker on that citation and changes it in place.
import type { Editor } from '@tiptap/core';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it } from 'vitest';
import { createAssignment } from '../../../data/assignments';
import { createSource, listAssignmentSources } from '../../../data/sources';
import { useTestDatabase } from '../../../data/testing';
import { makeTree } from '../../../data/testTree';
import { DialogProvider } from '../../../shell/kit/dialogs';
import { ToastProvider } from '../../../shell/kit/toast';
import { plainText } from '../richDocument';
import { RichEditor } from '../RichEditor';
import { resetSourceCacheForTesting } from './sourceCache';

useTestDatabase();
// jsdom lays nothing out; the editor scrolls the caret into view after a change made with the focus.
const noRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
Range.prototype.getClientRects ??= noRects;
Range.prototype.getBoundingClientRect ??= () => new DOMRect();
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 30));
  cleanup();
  resetSourceCacheForTesting();
});

const paragraph = '{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Et ord"}]}]}';

async function mount(assignmentId: string) {
  let editor: Editor | null = null;
  render(
    <MemoryRouter>
      <ToastProvider>
        <DialogProvider>
          <RichEditor initialJson={paragraph} onChange={() => {}} onEditor={(e) => (editor = e)} assignmentId={assignmentId} />
        </DialogProvider>
      </ToastProvider>
    </MemoryRouter>,
  );
  await waitFor(() => expect(editor).not.toBeNull());
  return editor!;
}

const citationAttrs = (editor: Editor) => {
  let attrs: Record<string, unknown> | null = null;
  editor.state.doc.descendants((node) => {
    if (node.type.name === 'citation') attrs = node.attrs;
  });
  return attrs;
};

describe('citations in the editor', () => {
  it('inserts after the word, links the source, and changes the citation on a double-click', async () => {
    const { subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Opgave' });
    await createSource({ kind: 'book', title: 'Dansk grammatik', authors: 'Hansen, Jens; Larsen, Mette', year: '2020' });
    await createSource({ kind: 'web', title: 'Klima i Danmark' });
    const editor = await mount(assignmentId);
    act(() => void editor.commands.setTextSelection(7));

    fireEvent.click(screen.getByRole('button', { name: /^Kildehenvisning/ }));
    let picker = await screen.findByRole('dialog', { name: 'Indsæt kildehenvisning' });
    fireEvent.click(await within(picker).findByRole('option', { name: /Dansk grammatik/ }));
    fireEvent.change(within(picker).getByLabelText(/^Side\(r\)/), { target: { value: ' 12 ' } });
    fireEvent.click(within(picker).getByRole('button', { name: 'Indsæt' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(plainText(editor.state.doc)).toBe('Et ord (Hansen & Larsen, 2020, s. 12) ');
    expect(citationAttrs(editor)).toMatchObject({ page: '12', label: '(Hansen & Larsen, 2020, s. 12)' });
    await waitFor(async () => expect((await listAssignmentSources(assignmentId)).map((s) => s.title)).toEqual(['Dansk grammatik']));

    const view = editor.view.dom.querySelector('.citation')!;
    await waitFor(() => expect(view.textContent).toBe('(Hansen & Larsen, 2020, s. 12)'));
    fireEvent.dblClick(view);
    picker = await screen.findByRole('dialog', { name: 'Ret kildehenvisning' });
    expect((within(picker).getByLabelText(/^Side\(r\)/) as HTMLInputElement).value).toBe('12');
    await waitFor(() => expect(within(picker).getByRole('option', { name: /Dansk grammatik/ }).getAttribute('aria-selected')).toBe('true'));
    fireEvent.click(within(picker).getByRole('option', { name: /Klima i Danmark/ }));
    fireEvent.change(within(picker).getByLabelText(/^Side\(r\)/), { target: { value: '' } });
    fireEvent.click(within(picker).getByRole('button', { name: 'Gem' }));
    await waitFor(() => expect(citationAttrs(editor)).toMatchObject({ page: '', label: '(“Klima i Danmark”, u.å.)' }));
    expect(editor.view.dom.querySelectorAll('.citation')).toHaveLength(1);
  });
});
