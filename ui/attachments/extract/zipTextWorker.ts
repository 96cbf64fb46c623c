// The text of presentations, workbooks and OpenDocument files read in a
// worker where the engine has them: their readers are pure code, and a
// workbook of a million cells held the page for seconds. On the page's own
// thread otherwise (and in Node's tests).

import { normalizeText } from './normalizeText';
import { odfText, pptxText, xlsxText } from './officeText';

/** The kinds whose text is read in the worker. */
export type ZipTextKind = 'pptx' | 'xlsx' | 'odf';

export const isZipTextKind = (kind: string): kind is ZipTextKind => kind === 'pptx' || kind === 'xlsx' || kind === 'odf';

/** What the worker answers. */
export type ZipTextAnswer = { ok: true; text: string } | { ok: false; error: string };

const readers: Record<ZipTextKind, (bytes: Uint8Array) => Promise<string>> = { pptx: pptxText, xlsx: xlsxText, odf: odfText };

/** The normalised text, read on this thread; rejects as the reader does. */
export async function zipText(kind: ZipTextKind, bytes: Uint8Array): Promise<string> {
  return normalizeText(await readers[kind](bytes));
}

function inWorker(kind: ZipTextKind, bytes: Uint8Array): Promise<string> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./zipText.worker.ts', import.meta.url), { type: 'module' });
    worker.addEventListener('message', (event: MessageEvent<ZipTextAnswer>) => {
      worker.terminate();
      if (event.data.ok) resolve(event.data.text);
      else reject(new Error(event.data.error));
    });
    worker.addEventListener('error', (event) => {
      // A worker that cannot start leaves the reading to this thread.
      console.error('file text worker failed', event.message);
      worker.terminate();
      zipText(kind, bytes).then(resolve, reject);
    });
    worker.postMessage({ kind, bytes });
  });
}

/** The normalised text, read without holding the window where a worker can run. */
export function zipTextInBackground(kind: ZipTextKind, bytes: Uint8Array): Promise<string> {
  return typeof Worker === 'undefined' ? zipText(kind, bytes) : inWorker(kind, bytes);
}
