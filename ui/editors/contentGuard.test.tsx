// @vitest-environment jsdom
// The content guard: which stored texts each kind's editor may open (a table
// through the registry's records),
// the notice shown in place of the editor with nothing written, and the
// readable text offered for copying.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from '../shell/kit/toast';
import type { NoteKind } from '../data/noteKinds';
import { rawText } from './contentGuard';
import { ContentGuard } from './ContentGuard';
import { editorFor } from './registry';

afterEach(cleanup);

const fancy = '{"type":"doc","content":[{"type":"fancyWidget","attrs":{"x":1}}]}';
const unknownMark = '{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a","marks":[{"type":"glitter"}]}]}]}';
const misplaced = '{"type":"doc","content":[{"type":"listItem","content":[{"type":"paragraph"}]}]}';
const codeWithBold = '{"type":"doc","content":[{"type":"codeBlock","content":[{"type":"text","text":"x","marks":[{"type":"bold"}]}]}]}';
const withUnknownAttribute = '{"type":"doc","content":[{"type":"paragraph","attrs":{"align":"center"},"content":[{"type":"text","text":"a"}]}]}';

const newer = (detail: string) =>
  `Teksten indeholder elementer, denne version af TAVRUN ikke kender (${detail}). Den er måske lavet i en nyere version.`;

describe('checkContent', () => {
  it.each<[string, NoteKind, string, string | null]>([
    ['a new note', 'note', '', null],
    ['blanks', 'sheet', '   ', null],
    ['a document', 'document', '{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Hej"}]}]}', null],
    ['an attribute this version does not know', 'note', withUnknownAttribute, null],
    ['a node of a newer version', 'note', fancy, newer('Unknown node type: fancyWidget')],
    ['a mark of a newer version', 'note', unknownMark, newer('There is no mark type glitter in this schema')],
    ['a list item outside a list', 'note', misplaced, newer('Invalid content for node doc: <listItem(paragraph)>')],
    ['a mark where none is allowed', 'note', codeWithBold, newer('Invalid content for node codeBlock: <bold("x")>')],
    ['a paragraph as the root', 'note', '{"type":"paragraph"}', newer('Expected a doc at the root, got paragraph')],
    ['an array as a sheet', 'sheet', '[]', 'Regnearket har et ukendt format.'],
    ['a sheet', 'sheet', '{"rows":[["a"]]}', null],
    ['a deck without slides', 'presentation', '{"rows":[]}', 'Præsentationen har et ukendt format.'],
    ['a deck', 'presentation', '{"slides":[]}', null],
    ['a number', 'note', '42', 'Indholdet har et ukendt format.'],
    ['null', 'presentation', 'null', 'Indholdet har et ukendt format.'],
    ['a string', 'note', '"tekst"', 'Indholdet har et ukendt format.'],
    ['damaged JSON', 'note', '{bad', 'Indholdet er beskadiget og kan ikke læses som JSON.'],
  ])('%s', (_name, kind, json, reason) => {
    expect(editorFor(kind).checkContent(json)).toEqual(reason === null ? { ok: true } : { ok: false, reason });
  });

  it('cuts the schema message to 120 characters without splitting a character', () => {
    const name = `${'x'.repeat(100)}😀tail`;
    const result = editorFor('note').checkContent(`{"type":"doc","content":[{"type":"${name}"}]}`);
    // "Unknown node type: " is 19 units, so unit 120 is the first half of the emoji.
    expect(result).toEqual({ ok: false, reason: newer(`Unknown node type: ${'x'.repeat(100)}`) });
  });
});

describe('rawText', () => {
  it.each([
    ['two paragraphs', '{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"A"}]},{"type":"paragraph","content":[{"type":"text","text":"B"}]}]}', 'A\nB'],
    ['an unknown node between paragraphs', fancy.replace('{"x":1}', '{"x":1},"content":[{"type":"text","text":"inde"}]'), 'inde'],
    ['a sheet', '{"rows":[["Navn","Alder"],["Ida",17],"ikke en række"]}', 'Navn\tAlder\nIda\t17'],
    ['a deck', '{"slides":[{"elements":[{"text":"Titel"},{"src":"x"}]},{"elements":[{"text":"Slut"}]}]}', 'Titel\nSlut'],
    ['text that is not JSON', '{bad', '{bad'],
    ['many empty blocks', '{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"a"}]},{"type":"paragraph","content":[]},{"type":"paragraph","content":[]},{"type":"paragraph","content":[{"type":"text","text":"b"}]}]}', 'a\n\nb'],
  ])('%s', (_name, json, text) => {
    expect(rawText(json)).toBe(text);
  });
});

describe('ContentGuard', () => {
  const editor = <div>editoren</div>;

  it('mounts the editor for content it accepts', () => {
    render(<ContentGuard check={editorFor('note').checkContent} json="">{editor}</ContentGuard>);
    expect(screen.getByText('editoren')).toBeTruthy();
  });

  it('shows the notice with the full reason instead of the editor, and copies the readable text', async () => {
    const stored = fancy.replace('{"x":1}', '{"x":1},"content":[{"type":"text","text":"Min tekst"}]');
    const before = stored.slice();
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    render(
      <ToastProvider>
        <ContentGuard check={editorFor('note').checkContent} json={stored}>
          {editor}
        </ContentGuard>
      </ToastProvider>,
    );
    expect(screen.queryByText('editoren')).toBeNull();
    const notice = screen.getByRole('alert');
    expect(notice.textContent).toContain('Dette indhold kan ikke åbnes sikkert');
    expect(notice.textContent).toContain(newer('Unknown node type: fancyWidget'));
    fireEvent.click(screen.getByRole('button', { name: 'Kopiér læsbar tekst' }));
    await waitFor(() => expect(screen.getByText('Tekst kopieret')).toBeTruthy());
    expect(writeText).toHaveBeenCalledWith('Min tekst');
    expect(stored).toBe(before);
  });

  it('says so when the clipboard refuses', async () => {
    Object.defineProperty(navigator, 'clipboard', { value: { writeText: vi.fn().mockRejectedValue(new Error('nej')) }, configurable: true });
    render(
      <ToastProvider>
        <ContentGuard check={editorFor('sheet').checkContent} json="[]">
          {editor}
        </ContentGuard>
      </ToastProvider>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Kopiér læsbar tekst' }));
    await waitFor(() => expect(screen.getByText('Kunne ikke kopiere')).toBeTruthy());
  });
});
