// The workbook reader's worker: one workbook's bytes in, its stored sheets
// or the reason it could not be read out.

import { answerEachMessage } from '../attachments/oneShotWorker';
import { readWorkbookFile } from './workbookFile';

const noPause = async () => {};

answerEachMessage((bytes: Uint8Array) => readWorkbookFile(bytes, noPause));
