// @vitest-environment jsdom
// Picture addresses by attachment id: found ones get their object URL, a
// missing row or missing bytes the empty text, and a later list keeps what
// was found and tries the empty ones again.

import 'fake-indexeddb/auto';
import { File as NodeFile } from 'node:buffer';
import { renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { addAttachment } from '../data/attachments';
import { previewAttachmentStore } from '../data/attachmentStore';
import { useTestDatabase } from '../data/testing';
import { usePreviewAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { useAttachmentUrls } from './useAttachmentUrls';

useTestDatabase();
let made = 0;
usePreviewAttachmentStore();
beforeEach(() => {
  URL.createObjectURL = vi.fn(() => `blob:test/${++made}`);
  URL.revokeObjectURL = vi.fn();
});

const png = (name: string) => new NodeFile([new Uint8Array([1])], name, { type: 'image/png' }) as unknown as File;

describe('useAttachmentUrls', () => {
  it('maps found pictures to URLs and missing ones to the empty text, and tries those again later', async () => {
    const { subjectId } = await makeTree();
    const shown = await addAttachment('subject', subjectId, png('a.png'));
    const later = await addAttachment('subject', subjectId, png('b.png'));
    await previewAttachmentStore.remove(later.storage_path);

    const { result, rerender } = renderHook(({ ids }) => useAttachmentUrls(ids), {
      initialProps: { ids: [shown.id, later.id, 'no-such-id'] },
    });
    await waitFor(() => expect(Object.keys(result.current)).toHaveLength(3));
    expect(result.current[shown.id]).toMatch(/^blob:test\//);
    expect([result.current[later.id], result.current['no-such-id']]).toEqual(['', '']);
    const first = result.current[shown.id];

    await previewAttachmentStore.write(later.storage_path, new Uint8Array([1]));
    rerender({ ids: [later.id, shown.id, 'no-such-id', 'other'] });
    await waitFor(() => expect(result.current[later.id]).toMatch(/^blob:test\//));
    expect(result.current[shown.id]).toBe(first);
  });
});
