// The workbook reader's worker: one workbook's bytes in, its stored sheets
// or the reason it could not be read out.

import { readWorkbookFile, type WorkbookAnswer } from './workbookFile';

const noPause = async () => {};

self.onmessage = async (event: MessageEvent<Uint8Array>) => {
  let answer: WorkbookAnswer;
  try {
    answer = { ok: true, file: await readWorkbookFile(event.data, noPause) };
  } catch (error) {
    answer = { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(answer);
};
