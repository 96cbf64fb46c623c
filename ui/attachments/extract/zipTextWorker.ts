// The text of presentations, workbooks and OpenDocument files read in a
// worker where the engine has them: their readers are pure code, and a
// workbook of a million cells held the page for seconds. On the page's own
// thread otherwise (and in Node's tests).

import { inOwnWorker } from '../oneShotWorker';
import { normalizeText } from './normalizeText';
import { odfText, pptxText, xlsxText } from './officeText';

/** The kinds whose text is read in the worker. */
export type ZipTextKind = 'pptx' | 'xlsx' | 'odf';

export const isZipTextKind = (kind: string): kind is ZipTextKind => kind === 'pptx' || kind === 'xlsx' || kind === 'odf';

const readers: Record<ZipTextKind, (bytes: Uint8Array) => Promise<string>> = { pptx: pptxText, xlsx: xlsxText, odf: odfText };

/** The normalised text, read on this thread; rejects as the reader does. */
export async function zipText(kind: ZipTextKind, bytes: Uint8Array): Promise<string> {
  return normalizeText(await readers[kind](bytes));
}

/** The normalised text, read without holding the window where a worker can run. */
export function zipTextInBackground(kind: ZipTextKind, bytes: Uint8Array): Promise<string> {
  return inOwnWorker(
    () => new Worker(new URL('./zipText.worker.ts', import.meta.url), { type: 'module' }),
    { kind, bytes },
    () => zipText(kind, bytes),
    'file text worker',
  );
}
