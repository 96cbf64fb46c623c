// The file text worker: one file's kind and bytes in, its normalised text or
// the reason it could not be read out.

import { type ZipTextAnswer, type ZipTextKind, zipText } from './zipTextWorker';

self.onmessage = async (event: MessageEvent<{ kind: ZipTextKind; bytes: Uint8Array }>) => {
  let answer: ZipTextAnswer;
  try {
    answer = { ok: true, text: await zipText(event.data.kind, event.data.bytes) };
  } catch (error) {
    answer = { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(answer);
};
