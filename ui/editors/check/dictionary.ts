// The spelling dictionary as the page sees it. Hunspell lives in a worker;
// the page keeps the spelling findings of each text it has asked about (so
// a keystroke re-checks one block) and the suggestions of each word, and
// never waits: a text not yet checked answers null and is sent to the
// worker, whose answer is announced to the listeners.

import type { HunspellDictionary } from './hunspell';
import { spellingOfText, type TextSpelling } from './spelling';
import type { FromWorker, ToWorker } from './workerProtocol';

export interface Dictionary {
  /** What the dictionary makes of a text, or null while the worker is still checking it. */
  spellingOf(text: string): TextSpelling | null;
  /** Up to three replacements for a word; asked once per word for the life of the window. */
  suggest(word: string): Promise<string[]>;
  /** Calls `listener` when findings asked for have arrived; returns the unsubscribe. */
  subscribe(listener: () => void): () => void;
}

/** Texts remembered at most; typing makes a new text per keystroke. */
const MAX_TEXTS = 5000;

/** A dictionary that checks in this thread, for tests and benchmarks over the real Hunspell. */
export function localDictionary(hunspell: HunspellDictionary): Dictionary {
  return {
    spellingOf: (text) => spellingOfText(text, hunspell),
    suggest: async (word) => hunspell.suggest(word),
    subscribe: () => () => {},
  };
}

/** Shared between every caller of the window: once per word. */
const suggestions = new Map<string, Promise<string[]>>();

function workerDictionary(worker: Worker): Dictionary {
  const checked = new Map<string, TextSpelling>();
  const asked = new Set<string>();
  const waitingSuggestions = new Map<string, (list: string[]) => void>();
  const listeners = new Set<() => void>();
  let batch: string[] = [];
  const send = (message: ToWorker) => worker.postMessage(message);

  worker.addEventListener('message', (event: MessageEvent<FromWorker>) => {
    const message = event.data;
    if (message.type === 'checked') {
      for (const [text, spelling] of message.results) {
        asked.delete(text);
        checked.set(text, spelling);
      }
      while (checked.size > MAX_TEXTS) checked.delete(checked.keys().next().value!);
      for (const listener of [...listeners]) listener();
    } else if (message.type === 'suggested') {
      waitingSuggestions.get(message.word)?.(message.suggestions);
      waitingSuggestions.delete(message.word);
    }
  });

  return {
    spellingOf(text) {
      const known = checked.get(text);
      if (known) return known;
      if (!asked.has(text)) {
        asked.add(text);
        // One message for every text asked about in the same turn.
        if (batch.length === 0) queueMicrotask(() => {
          send({ type: 'check', texts: batch });
          batch = [];
        });
        batch.push(text);
      }
      return null;
    },
    suggest(word) {
      let answer = suggestions.get(word);
      if (!answer) {
        answer = new Promise((resolve) => waitingSuggestions.set(word, resolve));
        suggestions.set(word, answer);
        send({ type: 'suggest', word });
      }
      return answer;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/** A started worker with its dictionary, or the worker's reason for failing. */
function startWorker(): Promise<Dictionary> {
  return new Promise((resolve, reject) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./spelling.worker.ts', import.meta.url), { type: 'module' });
    } catch (error) {
      reject(error instanceof Error ? error : new Error(String(error)));
      return;
    }
    const fail = (reason: string) => {
      worker.terminate();
      reject(new Error(reason));
    };
    worker.addEventListener('error', () => fail('Stavekontrollen kunne ikke startes.'), { once: true });
    worker.addEventListener('message', function first(event: MessageEvent<FromWorker>) {
      if (event.data.type === 'ready') resolve(workerDictionary(worker));
      else if (event.data.type === 'failed') fail(event.data.message);
      else return;
      worker.removeEventListener('message', first);
    });
    worker.postMessage({ type: 'load' } satisfies ToWorker);
  });
}

/** A loader whose callers share one `start`; a failed start is forgotten, so the next call starts again. */
export function sharedLoader<T>(start: () => Promise<T>): () => Promise<T> {
  let shared: Promise<T> | null = null;
  return () => {
    if (!shared) {
      const attempt = start();
      shared = attempt;
      attempt.catch(() => {
        if (shared === attempt) shared = null;
      });
    }
    return shared;
  };
}

/**
 * The one dictionary of the window, started on the first call. A failed
 * load rejects with its reason ("Ordlisten mangler: da.dic") and is
 * forgotten, so the next call tries again.
 */
export const loadDictionary: () => Promise<Dictionary> = sharedLoader(startWorker);
