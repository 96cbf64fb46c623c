// A folder chosen in the host's own folder dialog (the desktop). The host
// lists its files and links; a file stored as it is goes from the folder
// into the store through the host, so its bytes never cross the page, and
// the few the page must read (text files) come from the host in pieces.

import { invoke } from '../shell/ipc/ipc';
import { mimeForName } from './importFormats';
import type { SourceFile } from './importTree';

interface HostListing {
  files: Array<{ path: string; size: number }>;
  links: string[];
}

const PIECE = 8 * 1024 * 1024;

/** The file's bytes from the host, a piece at a time, up to `limit` (one byte more tells it is larger). */
async function readFromHost(path: string, name: string, limit: number): Promise<File> {
  const pieces: Uint8Array[] = [];
  let offset = 0;
  for (;;) {
    const piece = await invoke<Uint8Array>('import_read', { path, offset, length: Math.min(PIECE, limit + 1 - offset) });
    pieces.push(piece);
    offset += piece.length;
    if (piece.length === 0 || offset > limit) break;
  }
  return new File(pieces as Uint8Array<ArrayBuffer>[], name, { type: mimeForName(name) });
}

const baseName = (path: string) => path.slice(path.lastIndexOf('/') + 1);

/** The files below a folder the host remembers as chosen, each path beginning with the folder's own name. */
export async function listHostFolder(folder: string, limit: number): Promise<SourceFile[]> {
  const listing = await invoke<HostListing>('import_folder_list', { folder });
  const root = baseName(folder);
  const files: SourceFile[] = listing.files.map(({ path, size }) => {
    const hostPath = `${folder}/${path}`;
    return { path: `${root}/${path}`, size, hostPath, read: () => readFromHost(hostPath, baseName(path), limit) };
  });
  const links: SourceFile[] = listing.links.map((path) => ({
    path: `${root}/${path}`,
    size: 0,
    link: true,
    read: () => Promise.reject(new Error(`a link is not read: ${path}`)),
  }));
  return [...files, ...links];
}

/** A file the host remembers as chosen to be read, by its name; its size is known once it is read. */
export function hostFileSource(path: string, limit: number): SourceFile {
  const name = baseName(path);
  return { path: name, size: 0, hostPath: path, read: () => readFromHost(path, name, limit) };
}

/** The chosen folder's files, each path beginning with the folder's own name; null when the dialog was cancelled. */
export async function chooseHostFolder(limit: number): Promise<SourceFile[] | null> {
  const folder = await invoke<string | null>('plugin:dialog|open', { title: 'Vælg mappe', directory: true });
  return folder ? listHostFolder(folder, limit) : null;
}
