// For Vitest suites only (never imported by the app): attachment stores a test
// installs for each of its cases and takes away after them.

import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach } from 'vitest';
import {
  FILE_MISSING_MESSAGE,
  objectUrlOf,
  previewAttachmentStore,
  setAttachmentStoreForTesting,
  type AttachmentStore,
  type StoredBytes,
} from './attachmentStore';
import { UserFacingError } from './failures';
import { closePreviewStoreForTesting } from './previewStore';

/**
 * A store in a map, emptied before each case; answers the map (storage path
 * to bytes) so a case can look at or take away what was stored.
 */
export function useMemoryAttachmentStore(): Map<string, StoredBytes> {
  const files = new Map<string, StoredBytes>();
  const store: AttachmentStore = {
    kind: 'preview',
    write: async (path, bytes) => void files.set(path, new Uint8Array(bytes)),
    read: async (path) => {
      const bytes = files.get(path);
      // As the preview's own store refuses a file that is not there.
      if (!bytes) throw new UserFacingError(FILE_MISSING_MESSAGE);
      // A copy, as the real stores read one: a reader may spend what it read.
      return new Uint8Array(bytes);
    },
    address: async (path, mime) => objectUrlOf(await store.read(path), mime),
    copyChosen: async () => {
      throw new Error('no host in the tests');
    },
    remove: async (path) => void files.delete(path),
    openExternally: async () => false,
    rootLocation: async () => '',
  };
  beforeEach(() => {
    files.clear();
    setAttachmentStoreForTesting(store);
  });
  afterEach(() => setAttachmentStoreForTesting(null));
  return files;
}

/** The preview's own store, over a fresh in-memory IndexedDB for each case. */
export function usePreviewAttachmentStore(): void {
  beforeEach(() => {
    globalThis.indexedDB = new IDBFactory();
    setAttachmentStoreForTesting(previewAttachmentStore);
  });
  afterEach(async () => {
    setAttachmentStoreForTesting(null);
    await closePreviewStoreForTesting();
  });
}
