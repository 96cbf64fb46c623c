// @vitest-environment jsdom
// The editor registry: kind order, frames and guard kinds per kind, unknown
// kinds, and the stand-in for kinds whose editor is not built yet, which
// shows the readable text and never reports a change.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EDITOR_LIST, editorFor, EditorSuspense } from './registry';

afterEach(cleanup);

describe('editor registry', () => {
  it('lists the kinds in picker order with their frames, guard kinds and texts', () => {
    expect(EDITOR_LIST.map((entry) => [entry.kind, entry.frame, entry.checkKind, entry.newLabel])).toEqual([
      ['note', 'plain', 'text', 'Ny note'],
      ['document', 'paper', 'text', 'Nyt dokument'],
      ['sheet', 'full', 'sheet', 'Nyt ark'],
      ['presentation', 'full', 'deck', 'Ny præsentation'],
    ]);
  });

  it.each(['fancy', '', null, 'toString'])('opens the kind %j as a plain note', (kind) => {
    expect(editorFor(kind).kind).toBe('note');
  });

  it('shows a sheet as readable text and reports nothing', async () => {
    const onChange = vi.fn();
    const { Editor } = editorFor('sheet');
    render(
      <EditorSuspense>
        <Editor itemId="n" title="Ark" assignmentId={null} initialJson='{"rows":[["a","b"]]}' onChange={onChange} />
      </EditorSuspense>,
    );
    expect(screen.getByText('Indlæser…')).toBeTruthy();
    expect((await screen.findByText(/a\s+b/)).tagName).toBe('PRE');
    expect(document.querySelector('[contenteditable], textarea, input')).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
  });
});
