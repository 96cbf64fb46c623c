// Where attachment bytes live: on the desktop one file per attachment in
// `attachments/` of the data folder, written as raw bytes through the host's
// file-system plugin (never JSON arrays or base64) and read from the host's
// read-only attachment address, which pictures and frames show directly, so
// the bytes of a shown file never pass through the page's script; a file
// picked in the host's own dialog is copied into the folder by the host. In
// the preview the IndexedDB store "files", shown through object URLs. The
// back end is chosen once, when the module loads.
//
// A storage path comes from a database row, and a restored backup can hold
// any text there, so every operation checks it as one plain file name before
// it is joined to a folder; the host checks it again.

import { inDesktopShell, invoke, invokeRaw } from '../shell/ipc/ipc';
import { UserFacingError } from './failures';
import { previewStoreDelete, previewStoreGet, previewStorePut } from './previewStore';
import { typeWithCharset } from './textCharset';

export const ATTACHMENTS_FOLDER = 'attachments';
export const INVALID_FILE_NAME_MESSAGE = 'Ugyldigt filnavn';
export const FILE_MISSING_MESSAGE = 'Filen findes ikke';
export const PREVIEW_ROOT_LOCATION = 'Browserens lokale lager (IndexedDB) — kun forhåndsvisning';
export const NO_HOST_COPY_MESSAGE = 'Filen kan kun vælges i TAVRUN-programmet.';
/** Where the host serves the stored files, read only. Must match kAttachmentAddressPrefix in src/lib/attachment_files.h. */
export const ATTACHMENT_ADDRESS = 'tavrun://localhost/attachment/';

/** Bytes over a plain buffer, as a blob takes them. */
export type StoredBytes = Uint8Array<ArrayBuffer>;

export interface AttachmentStore {
  readonly kind: 'desktop' | 'preview';
  write(storagePath: string, bytes: Uint8Array): Promise<void>;
  /** The stored bytes, a fresh copy the caller may spend (write over); rejects when they cannot be read. */
  read(storagePath: string): Promise<StoredBytes>;
  /** An address a picture or a frame shows the file from; rejects when the file cannot be read. */
  address(storagePath: string, mime: string): Promise<string>;
  /** Stores a copy of a file the host's open dialog answered, under the storage path; its size and type. */
  copyChosen(path: string, storagePath: string): Promise<{ size: number; mime: string }>;
  /** Takes the bytes away (on the desktop into the trash); a missing file is no error. */
  remove(storagePath: string): Promise<void>;
  /** Opens the file in the system's default program; false where there is none (the preview). */
  openExternally(storagePath: string): Promise<boolean>;
  /** Where the files live, for the student to read. */
  rootLocation(): Promise<string>;
}

/** One plain file name: not empty, not "." or "..", no slash, backslash or NUL (as the host's test). */
export function isSafeStoragePath(name: string): boolean {
  return name !== '' && name !== '.' && name !== '..' && !/[/\\\0]/.test(name);
}

function checked(storagePath: string): string {
  if (!isSafeStoragePath(storagePath)) throw new UserFacingError(INVALID_FILE_NAME_MESSAGE);
  return storagePath;
}

const relativePath = (storagePath: string) => `${ATTACHMENTS_FOLDER}/${checked(storagePath)}`;

const storedAddress = (storagePath: string) => ATTACHMENT_ADDRESS + encodeURIComponent(checked(storagePath));

async function fetchStored(storagePath: string, headers?: Record<string, string>): Promise<Response> {
  const response = await fetch(storedAddress(storagePath), { headers });
  // An empty file answers a one-byte range with 416; it is there all the same.
  if (response.ok || (response.status === 416 && headers?.Range)) return response;
  throw new UserFacingError(FILE_MISSING_MESSAGE);
}

async function dataFolderPath(...parts: string[]): Promise<string> {
  const folder = await invoke<string>('plugin:path|resolve_directory', { directory: 'appData' });
  return invoke<string>('plugin:path|join', { paths: [folder, ...parts] });
}

/** Opens the whole data folder in the system's file manager (desktop only). */
export async function openDataFolder(): Promise<void> {
  await invoke('plugin:opener|open_path', { path: await dataFolderPath() });
}

// Made before every write: the folder may have been removed since the last.
function makeAttachmentsFolder(): Promise<unknown> {
  return invoke('plugin:fs|mkdir', { path: ATTACHMENTS_FOLDER, baseDir: 'appData', recursive: true });
}

/** An object URL of stored bytes; a text file opened from it in a tab is read with the charset of its bytes. */
export function objectUrlOf(bytes: StoredBytes, mime: string): string {
  return URL.createObjectURL(new Blob([bytes], { type: typeWithCharset(mime, bytes) }));
}

export const desktopAttachmentStore: AttachmentStore = {
  kind: 'desktop',
  async write(storagePath, bytes) {
    const path = relativePath(storagePath);
    await makeAttachmentsFolder();
    await invokeRaw('plugin:fs|write_file', bytes, {
      'x-path': encodeURIComponent(path),
      'x-base-dir': 'appData',
    });
  },
  async read(storagePath) {
    return new Uint8Array(await (await fetchStored(storagePath)).arrayBuffer());
  },
  async address(storagePath) {
    // One byte is enough to know the file is there and may be read.
    const probe = await fetchStored(storagePath, { Range: 'bytes=0-0' });
    await probe.body?.cancel();
    return storedAddress(storagePath);
  },
  async copyChosen(path, storagePath) {
    return invoke<{ size: number; mime: string }>('attachment_import', { path, name: checked(storagePath) });
  },
  async remove(storagePath) {
    await invoke('attachment_trash', { name: checked(storagePath) });
  },
  async openExternally(storagePath) {
    const path = await dataFolderPath(ATTACHMENTS_FOLDER, checked(storagePath));
    await invoke('plugin:opener|open_path', { path });
    return true;
  },
  rootLocation: () => dataFolderPath(ATTACHMENTS_FOLDER),
};

export const previewAttachmentStore: AttachmentStore = {
  kind: 'preview',
  async write(storagePath, bytes) {
    await previewStorePut('files', checked(storagePath), bytes);
  },
  async read(storagePath) {
    const stored = await previewStoreGet<StoredBytes | ArrayBuffer | Blob>('files', checked(storagePath));
    if (stored === undefined) throw new UserFacingError(FILE_MISSING_MESSAGE);
    if (stored instanceof Uint8Array) return stored;
    if (stored instanceof Blob) return new Uint8Array(await stored.arrayBuffer());
    return new Uint8Array(stored);
  },
  async address(storagePath, mime) {
    return objectUrlOf(await this.read(storagePath), mime);
  },
  async copyChosen() {
    throw new UserFacingError(NO_HOST_COPY_MESSAGE);
  },
  async remove(storagePath) {
    await previewStoreDelete('files', checked(storagePath));
  },
  async openExternally(storagePath) {
    checked(storagePath);
    return false;
  },
  rootLocation: async () => PREVIEW_ROOT_LOCATION,
};

let chosen: AttachmentStore = inDesktopShell() ? desktopAttachmentStore : previewAttachmentStore;

/** The back end chosen at load; every operation goes through it. */
export const attachmentStore: AttachmentStore = {
  get kind() {
    return chosen.kind;
  },
  write: (storagePath, bytes) => chosen.write(storagePath, bytes),
  read: (storagePath) => chosen.read(storagePath),
  address: (storagePath, mime) => chosen.address(storagePath, mime),
  copyChosen: (path, storagePath) => chosen.copyChosen(path, storagePath),
  remove: (storagePath) => chosen.remove(storagePath),
  openExternally: (storagePath) => chosen.openExternally(storagePath),
  rootLocation: () => chosen.rootLocation(),
};

/** Tests put a back end in place of the chosen one; null chooses again as at load. */
export function setAttachmentStoreForTesting(store: AttachmentStore | null): void {
  chosen = store ?? (inDesktopShell() ? desktopAttachmentStore : previewAttachmentStore);
}

// One address per storage path for the page's life, shared by every image
// and viewer that shows the file; a failed read is forgotten so that the next
// call tries again.
const urls = new Map<string, Promise<string>>();

/** The address of the stored file (an object URL in the preview), made once per storage path. */
export function attachmentUrl(storagePath: string, mime: string): Promise<string> {
  const cached = urls.get(storagePath);
  if (cached) return cached;
  const made = attachmentStore.address(storagePath, mime);
  urls.set(storagePath, made);
  made.catch(() => {
    if (urls.get(storagePath) === made) urls.delete(storagePath);
  });
  return made;
}

/** Forgets the URL of a storage path and revokes it once it is made. */
export function dropAttachmentUrl(storagePath: string): void {
  const cached = urls.get(storagePath);
  if (!cached) return;
  urls.delete(storagePath);
  cached.then(
    (url) => {
      if (url.startsWith('blob:')) URL.revokeObjectURL(url);
    },
    () => undefined,
  );
}

/** Takes a stored file away and forgets its URL; failures are the caller's to ignore. */
export async function removeStoredFile(storagePath: string): Promise<void> {
  dropAttachmentUrl(storagePath);
  await attachmentStore.remove(storagePath);
}
