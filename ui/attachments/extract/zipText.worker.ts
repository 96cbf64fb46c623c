// The file text worker: one file's kind and bytes in, its normalised text or
// the reason it could not be read out.

import { answerEachMessage } from '../oneShotWorker';
import { type ZipTextKind, zipText } from './zipTextWorker';

answerEachMessage(({ kind, bytes }: { kind: ZipTextKind; bytes: Uint8Array }) => zipText(kind, bytes));
