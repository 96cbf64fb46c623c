// An Excel workbook's bytes read into the stored form of its sheets. The
// work (inflating, reading, checking formulas, the search text) runs in a
// worker where the engine has them, so a big workbook never holds the
// window; on the page's own thread otherwise (and in Node's tests), with
// pauses between rows.

import { openZipEntries } from '../attachments/zipEntries';
import { serializeSheet } from './sheet/sheetContent';
import { type Pause, pauseEvery, readWorkbook } from './sheet/workbook/readWorkbook';

export interface StoredWorksheet {
  name: string;
  json: string;
  text: string;
}

export interface WorkbookFile {
  sheets: StoredWorksheet[];
  cellsOutside: number;
}

/** What the worker answers. */
export type WorkbookAnswer = { ok: true; file: WorkbookFile } | { ok: false; error: string };

/** Reads the workbook on this thread; throws for anything that is not a readable workbook. */
export async function readWorkbookFile(bytes: Uint8Array, pause: Pause = pauseEvery(50)): Promise<WorkbookFile> {
  const workbook = await readWorkbook(openZipEntries(bytes), pause);
  return {
    sheets: workbook.sheets.map(({ name, sheet }) => ({ name, ...serializeSheet(sheet) })),
    cellsOutside: workbook.cellsOutside,
  };
}

function inWorker(bytes: Uint8Array): Promise<WorkbookFile> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./workbookFile.worker.ts', import.meta.url), { type: 'module' });
    worker.addEventListener('message', (event: MessageEvent<WorkbookAnswer>) => {
      worker.terminate();
      if (event.data.ok) resolve(event.data.file);
      else reject(new Error(event.data.error));
    });
    worker.addEventListener('error', (event) => {
      // A worker that cannot start leaves the work to this thread.
      console.error('workbook worker failed', event.message);
      worker.terminate();
      readWorkbookFile(bytes).then(resolve, reject);
    });
    worker.postMessage(bytes);
  });
}

/** Reads the workbook without holding the window; throws as `readWorkbookFile` does. */
export function readWorkbookInBackground(bytes: Uint8Array): Promise<WorkbookFile> {
  return typeof Worker === 'undefined' ? readWorkbookFile(bytes) : inWorker(bytes);
}
