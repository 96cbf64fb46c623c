// One piece of work handed to a worker of its own, which answers once and
// ends: the worker answers the work's result or the reason it failed, and
// the page does the work on its own thread where no worker runs (Node's
// tests) or this one cannot start.

/** What such a worker answers. */
export type WorkerAnswer<T> = { ok: true; value: T } | { ok: false; error: string };

/** In the worker: answers each message with what `work` makes of it, or with why it failed. */
export function answerEachMessage<M, T>(work: (message: M) => Promise<T>): void {
  self.onmessage = async (event: MessageEvent<M>) => {
    let answer: WorkerAnswer<T>;
    try {
      answer = { ok: true, value: await work(event.data) };
    } catch (error) {
      answer = { ok: false, error: error instanceof Error ? error.message : String(error) };
    }
    self.postMessage(answer);
  };
}

/**
 * `message` worked in the worker `start` makes, or by `onThisThread` where
 * that cannot be (`what` names the worker in the log); rejects with the
 * worker's reason as an Error.
 */
export function inOwnWorker<M, T>(start: () => Worker, message: M, onThisThread: () => Promise<T>, what: string): Promise<T> {
  if (typeof Worker === 'undefined') return onThisThread();
  return new Promise((resolve, reject) => {
    const worker = start();
    worker.addEventListener('message', (event: MessageEvent<WorkerAnswer<T>>) => {
      worker.terminate();
      if (event.data.ok) resolve(event.data.value);
      else reject(new Error(event.data.error));
    });
    worker.addEventListener('error', (event) => {
      console.error(`${what} failed`, event.message);
      worker.terminate();
      onThisThread().then(resolve, reject);
    });
    worker.postMessage(message);
  });
}
