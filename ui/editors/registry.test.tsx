// @vitest-environment jsdom
// The editor registry: kind order, each kind's record (frame, rich text,
// downloads), unknown kinds, the sheet's editor and preview.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { downloadChoices, EDITOR_LIST, editorFor, EditorSuspense } from './registry';

afterEach(cleanup);

describe('editor registry', () => {
  it('lists the kinds in picker order with their frames, rich text and texts', () => {
    expect(EDITOR_LIST.map((entry) => [entry.kind, entry.frame, entry.richText, entry.newLabel])).toEqual([
      ['note', 'plain', true, 'Ny note'],
      ['document', 'paper', true, 'Nyt dokument'],
      ['sheet', 'full', false, 'Nyt ark'],
      ['presentation', 'full', false, 'Ny præsentation'],
    ]);
  });

  it.each([
    ['note', ['pdf:Download som PDF', 'docx:Download som Word (.docx)']],
    ['document', ['pdf:Download som PDF', 'docx:Download som Word (.docx)']],
    ['sheet', ['pdf:Download som PDF', 'xlsx:Download til Excel (.xlsx)', 'csv:Download som CSV (kun tal og tekst)']],
    ['presentation', []],
    ['fancy', []],
    ['', []],
  ])('offers %j these downloads', (kind, expected) => {
    expect(downloadChoices(kind).map((choice) => `${choice.format}:${choice.label}`)).toEqual(expected);
  });

  it.each(['fancy', '', null, 'toString'])('opens the kind %j as a plain note', (kind) => {
    expect(editorFor(kind).kind).toBe('note');
  });

  it('opens a sheet in the sheet editor with computed values, and reports nothing before a change', async () => {
    const onChange = vi.fn();
    const { Editor } = editorFor('sheet');
    render(
      <EditorSuspense>
        <Editor itemId="n" title="Ark" assignmentId={null} initialJson='{"rows":[["2","=A1*3"]]}' onChange={onChange} />
      </EditorSuspense>,
    );
    expect(screen.getByText('Indlæser…')).toBeTruthy();
    // The editor's module loads on demand, which takes seconds on a busy machine.
    expect(await screen.findByRole('textbox', { name: 'Regneark' }, { timeout: 15000 })).toBeTruthy();
    expect(document.querySelector('[data-cell="B1"]')?.textContent).toBe('6');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('previews a sheet with at most four columns', async () => {
    const { Preview } = editorFor('sheet');
    render(
      <EditorSuspense>
        <Preview json='{"rows":[["a","b","c","d","e"]]}' />
      </EditorSuspense>,
    );
    expect((await screen.findByText('a')).closest('tr')?.textContent).toBe('abcd');
  });

});
