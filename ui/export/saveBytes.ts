// Every export ends here: the finished bytes are saved where the student
// picks in the host's save dialog, or offered as a download in the browser
// preview; and the toast says where they went.

import { inDesktopShell, invoke, invokeRaw } from '../shell/ipc/ipc';
import { downloadInBrowser } from '../shell/kit/browserDownload';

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

// Not `instanceof`: bytes made in another realm (a test's jsdom, a worker)
// are not instances of this page's Uint8Array.
function partsOf(data: FileBytes): readonly Uint8Array[] {
  return ArrayBuffer.isView(data) ? [data as Uint8Array] : (data as readonly Uint8Array[]);
}

function joined(parts: readonly Uint8Array[]): Uint8Array {
  if (parts.length === 1) return parts[0];
  const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.length;
  }
  return whole;
}

/**
 * Saves `data`: on the desktop the saved path, or null when the student
 * cancelled (a failure rejects with the host's Danish text); in the browser
 * the downloaded file's name.
 */
export async function saveBytes(data: FileBytes, name: string, type: FileType): Promise<string | null> {
  const fileName = suggestedFileName(name, type);
  const parts = partsOf(data);
  if (inDesktopShell()) {
    return invokeRaw<string | null>('save_file', joined(parts), {
      'x-name': encodeURIComponent(fileName),
      'x-ext': encodeURIComponent(type.extension),
      'x-label': encodeURIComponent(type.name),
    });
  }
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
