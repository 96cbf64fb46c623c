// The batch body's worker: the command's arguments in, the bytes of their
// JSON text out (handed over, not copied).

import { type BatchArgs, type BatchBodyAnswer, encodeBatchBody } from './batchBody';

self.onmessage = (event: MessageEvent<{ id: number; args: BatchArgs }>) => {
  const { id, args } = event.data;
  let answer: BatchBodyAnswer;
  try {
    answer = { id, bytes: encodeBatchBody(args) };
  } catch (error) {
    answer = { id, error: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(answer, { transfer: 'bytes' in answer ? [answer.bytes.buffer] : [] });
};
