// Every export ends here: the finished bytes are saved where the student
// picks in the host's save dialog, or offered as a download in the browser
// preview; and the toast says where they went.

import { inDesktopShell, invoke, invokeRaw } from '../shell/ipc/ipc';
import { downloadInBrowser } from '../shell/kit/browserDownload';
import { joinBytes } from './joinBytes';

export interface FileType {
  /** Without dot, lower case. */
  extension: string;
  /** The type's name in the dialog's filter ("PDF", "Word-dokument"). */
  name: string;
}

/** The name offered to the dialog: characters no file system takes made one space, the extension added once. */
export function suggestedFileName(name: string, type: FileType): string {
  const base = name.replace(/[\\/:*?"<>|]+/g, ' ').trim() || 'TAVRUN';
  const ending = `.${type.extension}`;
  return base.toLowerCase().endsWith(ending.toLowerCase()) ? base : base + ending;
}

/** A finished file: one buffer, or its parts in order (an exporter that builds it in parts need not join them). */
export type FileBytes = Uint8Array | readonly Uint8Array[];

/**
 * The most bytes one request to the host carries. WebKit copies a request
 * body several times in the web process (a 30 MB file grew it by about
 * 85 MB); a 1 MiB piece costs it about 4 MB, and a 30 MB file saves no
 * slower in such pieces than in larger ones.
 */
export const SAVE_PIECE_BYTES = 1024 * 1024;

// Not `instanceof`: bytes made in another realm (a test's jsdom, a worker)
// are not instances of this page's Uint8Array.
function partsOf(data: FileBytes): readonly Uint8Array[] {
  return ArrayBuffer.isView(data) ? [data as Uint8Array] : (data as readonly Uint8Array[]);
}

/** One view as it is; several joined. */
function joined(parts: readonly Uint8Array[]): Uint8Array {
  return parts.length === 1 ? parts[0] : joinBytes(parts);
}

/**
 * The file's bytes in order as pieces of `size` bytes (the last one
 * shorter). A piece inside one part is a view of it; only the bytes of
 * several smaller parts that share a piece are copied.
 */
export function* savePieces(parts: readonly Uint8Array[], size: number): Generator<Uint8Array> {
  let gathered: Uint8Array[] = [];
  let gatheredBytes = 0;
  for (const part of parts) {
    for (let at = 0; at < part.length; ) {
      const take = Math.min(size - gatheredBytes, part.length - at);
      gathered.push(part.subarray(at, at + take));
      gatheredBytes += take;
      at += take;
      if (gatheredBytes === size) {
        yield joined(gathered);
        gathered = [];
        gatheredBytes = 0;
      }
    }
  }
  if (gatheredBytes > 0) yield joined(gathered);
}

/** The host writes the pieces where the student chose, and only puts the file there once all have arrived. */
async function saveOnDesktop(parts: readonly Uint8Array[], fileName: string, type: FileType): Promise<string | null> {
  const save = await invokeRaw<number | null>('save_begin', new Uint8Array(), {
    'x-name': encodeURIComponent(fileName),
    'x-ext': encodeURIComponent(type.extension),
    'x-label': encodeURIComponent(type.name),
  });
  if (save === null) return null;
  try {
    for (const piece of savePieces(parts, SAVE_PIECE_BYTES)) {
      await invokeRaw('save_part', piece, { 'x-save': String(save) });
    }
    return await invoke<string>('save_end', { save });
  } catch (failure) {
    // The save's own failure is the one to tell; the old file stays whole either way.
    await invoke('save_abort', { save }).catch(() => {});
    throw failure;
  }
}

/**
 * Saves `data`: on the desktop the saved path, or null when the student
 * cancelled (a failure rejects with the host's failure); in the browser
 * the downloaded file's name.
 */
export async function saveBytes(data: FileBytes, name: string, type: FileType): Promise<string | null> {
  const fileName = suggestedFileName(name, type);
  const parts = partsOf(data);
  if (inDesktopShell()) return saveOnDesktop(parts, fileName, type);
  downloadInBrowser(new Blob(parts as Uint8Array<ArrayBuffer>[]), fileName);
  return fileName;
}

async function homeFolder(): Promise<string | null> {
  try {
    return (await invoke<string>('plugin:path|resolve_directory', { directory: 'home' })).replace(/\/+$/, '');
  } catch {
    return null;
  }
}

/** Where a saved file went, for the toast after "Gemt som PDF" and the like. */
export async function savedWhere(result: string): Promise<string> {
  if (!inDesktopShell()) return `i din Overførsler-mappe som ${result}`;
  const home = await homeFolder();
  if (home && result.startsWith(`${home}/`)) return `i ~${result.slice(home.length)}`;
  return `i ${result}`;
}
