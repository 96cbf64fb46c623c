// @vitest-environment jsdom
// Presentations in the registry: the preview draws the stored slides with
// their pictures from the real attachment store (at most twelve), draws a new
// deck for content of any shape.
import 'fake-indexeddb/auto';
import { File as NodeFile } from 'node:buffer';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment } from '../../data/attachments';
import { useTestDatabase } from '../../data/testing';
import { usePreviewAttachmentStore } from '../../data/testAttachments';
import { makeTree } from '../../data/testTree';
import { editorFor, EditorSuspense } from '../registry';

useTestDatabase();
usePreviewAttachmentStore();
let made = 0;
beforeEach(() => {
  URL.createObjectURL = vi.fn(() => `blob:test/${++made}`);
  URL.revokeObjectURL = vi.fn();
});
afterEach(cleanup);

const png = () => new NodeFile([new Uint8Array([1])], 'foto.png', { type: 'image/png' }) as unknown as File;

function showPreview(json: string) {
  const { Preview } = editorFor('presentation');
  return render(
    <EditorSuspense>
      <Preview json={json} />
    </EditorSuspense>,
  );
}

describe('the presentation preview', () => {
  it('draws the first twelve slides at the unmeasured width, with their pictures', async () => {
    const { subjectId } = await makeTree();
    const picture = await addAttachment('subject', subjectId, png());
    const slides = Array.from({ length: 14 }, (_, at) => ({
      id: `s${at + 1}`,
      elements: [{ id: `t${at + 1}`, type: 'text', text: `Slide nummer ${at + 1}` }, ...(at === 1 ? [{ id: 'pic', type: 'image', attachment: picture.id }] : [])],
    }));
    showPreview(JSON.stringify({ v: 1, theme: 'ocean', slides }));

    expect(await screen.findByText('Slide nummer 1')).toBeTruthy();
    expect(screen.getByText('Slide nummer 12')).toBeTruthy();
    expect(screen.queryByText('Slide nummer 13')).toBeNull();
    const shown = [...document.querySelectorAll<HTMLElement>('.deck-preview-slide')];
    expect(shown).toHaveLength(12);
    // 300 px less the border, as nothing measures in this document.
    expect(shown[0].style.width).toBe('298px');
    await waitFor(() => expect(document.querySelector('[data-element-id="pic"]')?.getAttribute('src')).toMatch(/^blob:test\//));
  });

  it.each(['', '{bad', '{"slides":[{"elements":[{"type":"video"},{"type":"text","text":"Tilbage","color":"javascript:x","w":-1}]}]}'])(
    'draws content %j without failing',
    async (json) => {
      showPreview(json);
      await waitFor(() => expect(document.querySelectorAll('.deck-preview-slide')).toHaveLength(1));
    },
  );
});
