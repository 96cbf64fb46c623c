// @vitest-environment jsdom
// Pictures in the text on a real database and an in-memory file store: an
// attachment drawn from its stored bytes, its row gone, its row unreadable,
// its bytes unreadable, a picture the computer cannot decode, and one by
// address.
import { Editor } from '@tiptap/core';
import { waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { damageTableForTesting, useTestDatabase } from '../../data/testing';
import { useMemoryAttachmentStore } from '../../data/testAttachments';
import { editorExtensions } from './editorBehaviour';
import { IMAGE_LOADING_TEXT, IMAGE_LOOKUP_FAILED_TEXT, IMAGE_MISSING_TEXT, IMAGE_UNREADABLE_TEXT } from './imageView';
import { parseContent } from './richDocument';

const db = useTestDatabase();
const files = useMemoryAttachmentStore();

let editors: Editor[] = [];
beforeEach(() => {
  let made = 0;
  // jsdom has no object URLs; this file's own window gets them.
  Object.assign(URL, { createObjectURL: () => `blob:test/${++made}`, revokeObjectURL: () => {} });
});
afterEach(() => {
  editors.forEach((editor) => editor.destroy());
  editors = [];
});

async function storedAttachment(id: string, withBytes: boolean) {
  await db().execute(
    `INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at)
      VALUES (?, 'note', 'n', 'kat.png', 'image/png', 1, ?, '2026-01-01T00:00:00.000Z')`,
    [id, `${id}-kat.png`],
  );
  if (withBytes) files.set(`${id}-kat.png`, new Uint8Array([1]));
}

function frame(attrs: Record<string, unknown>): HTMLElement {
  const element = document.createElement('div');
  document.body.append(element);
  const editor = new Editor({ element, extensions: editorExtensions(), content: parseContent(JSON.stringify({ type: 'doc', content: [{ type: 'image', attrs }] })) });
  editors.push(editor);
  return editor.view.dom.querySelector<HTMLElement>('.image-frame')!;
}

describe('pictures in the text', () => {
  it('shows a line while it loads, then the stored picture', async () => {
    await storedAttachment('a-1', true);
    const shown = frame({ attachment: 'a-1', alt: 'kat.png' });
    expect(shown.textContent).toBe(IMAGE_LOADING_TEXT);
    await waitFor(() => expect(shown.querySelector('img')).not.toBeNull());
    const img = shown.querySelector('img')!;
    expect(img.getAttribute('src')).toMatch(/^blob:test\//);
    expect(img.alt).toBe('kat.png');
    expect(img.draggable).toBe(true);

    img.dispatchEvent(new Event('error'));
    expect(shown.textContent).toBe(IMAGE_UNREADABLE_TEXT);
  });

  it.each([
    ['its row is gone', false, false, IMAGE_MISSING_TEXT],
    ['its file is gone', true, false, 'Billedets fil kunne ikke læses: Filen findes ikke'],
  ])('says so when %s', async (_name, withRow, withBytes, text) => {
    if (withRow) await storedAttachment('a-2', withBytes);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const shown = frame({ attachment: 'a-2' });
    await waitFor(() => expect(shown.textContent).toBe(text));
  });

  it('says why when its row cannot be read, rather than loading for ever', async () => {
    await storedAttachment('a-3', true);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const restore = await damageTableForTesting('attachment');
    const shown = frame({ attachment: 'a-3' });
    await waitFor(() =>
      expect(shown.textContent).toBe(
        `${IMAGE_LOOKUP_FAILED_TEXT}: Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.`,
      ),
    );
    restore();
  });

  it('draws a picture by its address', () => {
    const img = frame({ src: 'https://eksempel.dk/a.png' }).querySelector('img')!;
    expect(img.getAttribute('src')).toBe('https://eksempel.dk/a.png');
  });
});
