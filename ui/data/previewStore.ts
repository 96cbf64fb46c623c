// The browser preview's storage in IndexedDB: store "db" holds the whole
// database file under key "main", store "files" the attachment bytes by
// storage path. One connection is opened and shared for the page's life; a
// failed opening is shared too, since retrying would fail the same way.

import { UserFacingError } from './failures';

const DATABASE_NAME = 'tavrun-preview';
const DATABASE_VERSION = 1;

export type PreviewStoreName = 'db' | 'files';
const STORE_NAMES: readonly PreviewStoreName[] = ['db', 'files'];

let connection: Promise<IDBDatabase> | null = null;

export function openPreviewStore(): Promise<IDBDatabase> {
  connection ??= new Promise<IDBDatabase>((resolve, reject) => {
    const request = indexedDB.open(DATABASE_NAME, DATABASE_VERSION);
    request.onupgradeneeded = () => {
      const database = request.result;
      for (const name of STORE_NAMES) {
        if (!database.objectStoreNames.contains(name)) database.createObjectStore(name);
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new UserFacingError('Browserens lokale lager kunne ikke åbnes'));
    request.onblocked = () => reject(new UserFacingError('Browserens lokale lager er optaget af en anden fane'));
  });
  return connection;
}

/** Closes and forgets the shared connection, as a page reload would (tests only). */
export async function closePreviewStoreForTesting(): Promise<void> {
  const open = connection;
  connection = null;
  if (open) (await open.catch(() => null))?.close();
}

// One request in its own transaction; answers its result once the
// transaction has completed, so a put has really landed when it resolves.
async function runRequest<T>(
  store: PreviewStoreName,
  mode: IDBTransactionMode,
  makeRequest: (objects: IDBObjectStore) => IDBRequest,
): Promise<T> {
  const database = await openPreviewStore();
  return new Promise<T>((resolve, reject) => {
    const transaction = database.transaction(store, mode);
    const request = makeRequest(transaction.objectStore(store));
    const fail = () => reject(transaction.error ?? request.error ?? new UserFacingError('Browserens lokale lager fejlede'));
    transaction.oncomplete = () => resolve(request.result as T);
    transaction.onerror = fail;
    transaction.onabort = fail;
  });
}

export function previewStoreGet<T = unknown>(store: PreviewStoreName, key: string): Promise<T | undefined> {
  return runRequest<T | undefined>(store, 'readonly', (objects) => objects.get(key));
}

export function previewStorePut(store: PreviewStoreName, key: string, value: unknown): Promise<void> {
  return runRequest<unknown>(store, 'readwrite', (objects) => objects.put(value, key)).then(() => undefined);
}

export function previewStoreDelete(store: PreviewStoreName, key: string): Promise<void> {
  return runRequest<unknown>(store, 'readwrite', (objects) => objects.delete(key)).then(() => undefined);
}
