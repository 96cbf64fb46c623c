// A `db_batch` request body as the bytes of its JSON text. Turning megabytes
// of note content into JSON and then into UTF-8 holds the page for as long as
// it takes, so a large body is prepared in a worker where the engine has
// them; on the page's own thread otherwise (and in Node's tests).

/** The command's arguments as the host reads them (must match src/db). */
export interface BatchArgs {
  db: string;
  stmts: ReadonlyArray<{ sql: string; params: readonly unknown[] }>;
}

/** What the worker answers for one body. */
export type BatchBodyAnswer = { id: number; bytes: Uint8Array } | { id: number; error: string };

/** The body's bytes: the same JSON text the bridge sends for a value. */
export function encodeBatchBody(args: BatchArgs): Uint8Array {
  return new TextEncoder().encode(JSON.stringify(args));
}

type Waiting = { resolve: (bytes: Uint8Array) => void; reject: (error: Error) => void; args: BatchArgs };

let worker: Worker | null = null;
let workerFailed = false;
let nextId = 1;
const waiting = new Map<number, Waiting>();

function startWorker(): Worker {
  const started = new Worker(new URL('./batchBody.worker.ts', import.meta.url), { type: 'module' });
  started.addEventListener('message', (event: MessageEvent<BatchBodyAnswer>) => {
    const answer = event.data;
    const request = waiting.get(answer.id);
    waiting.delete(answer.id);
    if (!request) return;
    if ('bytes' in answer) request.resolve(answer.bytes);
    else request.reject(new Error(answer.error));
  });
  started.addEventListener('error', (event) => {
    // A worker that cannot start leaves its bodies, and every later one, to this thread.
    console.error('batch body worker failed', event.message);
    started.terminate();
    worker = null;
    workerFailed = true;
    const left = [...waiting.values()];
    waiting.clear();
    for (const request of left) onThisThread(request.args).then(request.resolve, request.reject);
  });
  return started;
}

async function onThisThread(args: BatchArgs): Promise<Uint8Array> {
  return encodeBatchBody(args);
}

/** The body's bytes, prepared without holding the window where a worker can run. */
export function batchBodyInBackground(args: BatchArgs): Promise<Uint8Array> {
  if (typeof Worker === 'undefined' || workerFailed) return onThisThread(args);
  const current = (worker ??= startWorker());
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject, args });
    current.postMessage({ id, args });
  });
}
