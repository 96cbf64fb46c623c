// An Excel workbook's bytes read into the stored form of its sheets. The
// work (inflating, reading, checking formulas, the search text) runs in a
// worker where the engine has them, so a big workbook never holds the
// window; on the page's own thread otherwise (and in Node's tests), with
// pauses between rows.

import { inOwnWorker } from '../attachments/oneShotWorker';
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

/** Reads the workbook on this thread; throws for anything that is not a readable workbook. */
export async function readWorkbookFile(bytes: Uint8Array, pause: Pause = pauseEvery(50)): Promise<WorkbookFile> {
  const workbook = await readWorkbook(openZipEntries(bytes), pause);
  return {
    sheets: workbook.sheets.map(({ name, sheet }) => ({ name, ...serializeSheet(sheet) })),
    cellsOutside: workbook.cellsOutside,
  };
}

/** Reads the workbook without holding the window; throws as `readWorkbookFile` does. */
export function readWorkbookInBackground(bytes: Uint8Array): Promise<WorkbookFile> {
  return inOwnWorker(
    () => new Worker(new URL('./workbookFile.worker.ts', import.meta.url), { type: 'module' }),
    bytes,
    () => readWorkbookFile(bytes),
    'workbook worker',
  );
}
