// One Hunspell instance over the Danish dictionary's two files, as bytes.
// Used inside the spelling worker, and directly by tests and benchmarks.
//
// The package's own loader cannot start under ES modules (it calls a module
// namespace as a function), so this starts its compiled runtime directly and
// binds the four C functions the check needs.

import createRuntime from 'hunspell-asm/dist/cjs/lib/node/hunspell.js';

export interface HunspellDictionary {
  spell(word: string): boolean;
  /** Up to three replacements. */
  suggest(word: string): string[];
}

export const MAX_SUGGESTIONS = 3;
/** Compiling the WebAssembly on a slow machine can take seconds. */
const START_TIMEOUT_MS = 30_000;

type Runtime = {
  cwrap(name: string, returns: string | null, args: string[]): (...args: number[]) => number;
  FS: { mkdir(path: string): void; writeFile(path: string, data: Uint8Array, options: { encoding: 'binary' }): void };
  allocateUTF8(text: string): number;
  UTF8ToString(pointer: number): string;
  getValue(pointer: number, type: '*'): number;
  _malloc(size: number): number;
  _free(pointer: number): void;
};

/** The runtime in a box: it is a thenable itself, so resolving a promise with it would never settle. */
function startRuntime(): Promise<{ runtime: Runtime }> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Stavekontrollen startede ikke i tide.')), START_TIMEOUT_MS);
    const module: Record<string, unknown> = {
      onRuntimeInitialized: () => {
        clearTimeout(timer);
        resolve({ runtime: module as unknown as Runtime });
      },
      onAbort: (reason: unknown) => {
        clearTimeout(timer);
        reject(reason instanceof Error ? reason : new Error(String(reason)));
      },
      print: () => {},
      printErr: () => {},
    };
    createRuntime(module);
  });
}

/** Hunspell with the files mounted as da.aff and da.dic; rejects when the engine cannot start. */
export async function createHunspell(aff: Uint8Array, dic: Uint8Array): Promise<HunspellDictionary> {
  const { runtime } = await startRuntime();
  runtime.FS.mkdir('/dict');
  runtime.FS.writeFile('/dict/da.aff', aff, { encoding: 'binary' });
  runtime.FS.writeFile('/dict/da.dic', dic, { encoding: 'binary' });
  const create = runtime.cwrap('Hunspell_create', 'number', ['number', 'number']);
  const spell = runtime.cwrap('Hunspell_spell', 'number', ['number', 'number']);
  const suggest = runtime.cwrap('Hunspell_suggest', 'number', ['number', 'number', 'number']);
  const freeList = runtime.cwrap('Hunspell_free_list', null, ['number', 'number', 'number']);
  const handle = create(runtime.allocateUTF8('/dict/da.aff'), runtime.allocateUTF8('/dict/da.dic'));

  /** Calls `use` with the word in the engine's memory, and frees it. */
  function withWord<T>(word: string, use: (pointer: number) => T): T {
    const pointer = runtime.allocateUTF8(word.normalize());
    try {
      return use(pointer);
    } finally {
      runtime._free(pointer);
    }
  }

  return {
    spell: (word) => withWord(word, (w) => spell(handle, w) !== 0),
    suggest: (word) =>
      withWord(word, (w) => {
        const listPointer = runtime._malloc(4);
        const count = suggest(handle, listPointer, w);
        const list = runtime.getValue(listPointer, '*');
        const words: string[] = [];
        for (let i = 0; i < count; i++) words.push(runtime.UTF8ToString(runtime.getValue(list + i * 4, '*')));
        freeList(handle, listPointer, count);
        runtime._free(listPointer);
        return words.slice(0, MAX_SUGGESTIONS);
      }),
  };
}
