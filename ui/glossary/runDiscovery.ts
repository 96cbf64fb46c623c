// Where the glossary page's discovery runs: in a worker where the engine has
// them, so reading thousands of notes never holds the page; on the page's own
// thread otherwise (and in Node's tests), with the same protocol.

import type { DiscoveredTerm } from './discovery';
import {
  discoveryClient, discoveryResponder, type DiscoveryAnswer, type DiscoveryListing, type DiscoveryTexts, type DiscoveryTransport,
} from './discoveryProtocol';

function onThisThread(): DiscoveryTransport {
  const responder = discoveryResponder();
  return { send: (message) => responder.take(message), run: async (request) => responder.answer(request) };
}

/** A transport over one worker, answers matched by run; a worker that fails hands over to this thread. */
function inWorker(): DiscoveryTransport {
  let worker: Worker | null = null;
  let fallback: DiscoveryTransport | null = null;
  const waiting = new Map<number, (answer: DiscoveryAnswer) => void>();
  const start = () => {
    const started = new Worker(new URL('./discovery.worker.ts', import.meta.url), { type: 'module' });
    started.addEventListener('message', (event: MessageEvent<DiscoveryAnswer>) => {
      waiting.get(event.data.run)?.(event.data);
      waiting.delete(event.data.run);
    });
    started.addEventListener('error', (event) => {
      console.error('glossary discovery worker failed', event.message);
      started.terminate();
      worker = null;
      fallback = onThisThread();
      // The fallback has none of the worker's notes: the waiting runs fail (and a later run that names them), and the client sends everything again.
      for (const [run, answer] of waiting) answer({ run, error: 'Fagordene kunne ikke findes i baggrunden.' });
      waiting.clear();
    });
    return started;
  };
  return {
    send(message) {
      if (fallback) fallback.send(message);
      else (worker ??= start()).postMessage(message);
    },
    run(request) {
      if (fallback) return fallback.run(request);
      const current = (worker ??= start());
      return new Promise((resolve) => {
        waiting.set(request.run, resolve);
        current.postMessage(request);
      });
    },
  };
}

const client = discoveryClient(typeof Worker === 'undefined' ? onThisThread() : inWorker());

/** Discovery over the listed notes; `readTexts` is asked only for the notes new or changed since the last run. */
export function runDiscovery(
  notes: readonly DiscoveryListing[],
  readTexts: DiscoveryTexts,
  known: ReadonlySet<string>,
  hidden: ReadonlySet<string>,
): Promise<DiscoveredTerm[]> {
  return client(notes, readTexts, known, hidden);
}
