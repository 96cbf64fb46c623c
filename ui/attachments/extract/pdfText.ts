// PDF files through pdf.js, its worker served from our own assets and the
// evaluation of code embedded in a document switched off. Pages without a
// text layer (scans) are recognised as images, up to a limit per document.

import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';
import { PDF_MAX_PAGES, PDF_MAX_RENDER_SCALE, PDF_OCR_MAX_PAGES, PDF_OCR_THRESHOLD, OCR_MAX_SIDE, TEXT_LIMIT } from './limits';

/** Reads the text of one page as an image. */
export type PageRecognizer = (page: PDFPageProxy) => Promise<string>;

async function loadPdfjs(): Promise<typeof import('pdfjs-dist')> {
  const pdfjs = await import('pdfjs-dist');
  if (typeof document !== 'undefined' && !pdfjs.GlobalWorkerOptions.workerSrc) {
    const { default: workerUrl } = await import('pdfjs-dist/build/pdf.worker.min.mjs?url');
    pdfjs.GlobalWorkerOptions.workerSrc = new URL(workerUrl, document.baseURI).href;
  }
  return pdfjs;
}

async function pageText(page: PDFPageProxy): Promise<string> {
  const content = await page.getTextContent();
  let text = '';
  for (const item of content.items) {
    if (!('str' in item)) continue;
    text += item.str;
    if (item.hasEOL) text += '\n';
  }
  return text;
}

/** Renders a page for printing at the recognition scale and reads it. */
export async function recognizePage(page: PDFPageProxy): Promise<string> {
  const { recognize } = await import('./ocr');
  const base = page.getViewport({ scale: 1 });
  const scale = Math.min(PDF_MAX_RENDER_SCALE, OCR_MAX_SIDE / Math.max(base.width, base.height));
  const viewport = page.getViewport({ scale });
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(viewport.width);
  canvas.height = Math.round(viewport.height);
  const context = canvas.getContext('2d');
  if (!context) throw new Error('Siden kunne ikke tegnes');
  try {
    await page.render({ canvasContext: context, viewport, intent: 'print' }).promise;
    return await recognize(canvas);
  } finally {
    // Frees the page-sized bitmap at once rather than at the next collection.
    canvas.width = 0;
    canvas.height = 0;
  }
}

async function readPages(pdf: PDFDocumentProxy, recognizer: PageRecognizer): Promise<string> {
  const last = Math.min(pdf.numPages, PDF_MAX_PAGES);
  const pages: string[] = [];
  let collected = 0;
  let recognised = 0;
  for (let number = 1; number <= last && collected < TEXT_LIMIT; number++) {
    const page = await pdf.getPage(number);
    let text = await pageText(page);
    if (text.trim().length < PDF_OCR_THRESHOLD && recognised < PDF_OCR_MAX_PAGES) {
      recognised++;
      const read = await recognizer(page);
      if (read.trim().length > text.trim().length) text = read;
    }
    page.cleanup();
    pages.push(text);
    collected += text.length;
  }
  return pages.join('\n\n');
}

/**
 * The text of a PDF, pages joined by blank lines, not yet normalised. Stops
 * after PDF_MAX_PAGES pages or TEXT_LIMIT characters; a failed recognition
 * fails the whole document. The document is always closed. When `signal`
 * aborts, it rejects with the signal's reason and ends the document's
 * worker at once: a document built to keep the parser busy (a million
 * nested operators) then stops using the processor, which a polite
 * destroy, answered by that busy worker, would not do.
 */
export async function pdfText(
  bytes: Uint8Array,
  recognizer: PageRecognizer = recognizePage,
  signal?: AbortSignal,
): Promise<string> {
  const pdfjs = await loadPdfjs();
  signal?.throwIfAborted();
  const worker = new pdfjs.PDFWorker();
  const task = pdfjs.getDocument({ data: bytes.slice(), isEvalSupported: false, worker });
  let stop: (() => void) | undefined;
  const stopped = new Promise<never>((_, reject) => {
    stop = () => {
      worker.destroy();
      reject(signal?.reason);
    };
    signal?.addEventListener('abort', stop, { once: true });
  });
  try {
    return await Promise.race([task.promise.then((pdf) => readPages(pdf, recognizer)), stopped]);
  } finally {
    if (stop) signal?.removeEventListener('abort', stop);
    if (signal?.aborted) {
      // The worker is gone, so the document's destroy would wait for an answer for ever.
      void task.destroy().catch(() => undefined);
    } else {
      await task.destroy();
      worker.destroy();
    }
  }
}
