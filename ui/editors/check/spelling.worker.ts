// The spelling worker: holds Hunspell and the Danish dictionary off the
// page's thread, checks whole texts (answers per word remembered) and gives
// suggestions on request. The dictionary comes from our own assets.

import { createHunspell, type HunspellDictionary } from './hunspell';
import { cachedSpeller, spellingOfText, type Speller } from './spelling';
import { DICTIONARY_FILES, missingFileMessage, type FromWorker, type ToWorker } from './workerProtocol';

let hunspell: HunspellDictionary | null = null;
let speller: Speller | null = null;

const post = (message: FromWorker) => self.postMessage(message);

async function fetchFile(name: string): Promise<Uint8Array> {
  try {
    const response = await fetch(`/dict/${name}`);
    if (!response.ok) throw new Error(String(response.status));
    return new Uint8Array(await response.arrayBuffer());
  } catch {
    throw new Error(missingFileMessage(name));
  }
}

async function load(): Promise<void> {
  try {
    const [aff, dic] = await Promise.all(DICTIONARY_FILES.map(fetchFile));
    hunspell = await createHunspell(aff, dic);
    speller = cachedSpeller((word) => hunspell!.spell(word));
    post({ type: 'ready' });
  } catch (error) {
    post({ type: 'failed', message: error instanceof Error ? error.message : String(error) });
  }
}

self.onmessage = (event: MessageEvent<ToWorker>) => {
  const message = event.data;
  if (message.type === 'load') void load();
  else if (message.type === 'check' && speller) {
    post({ type: 'checked', results: message.texts.map((text) => [text, spellingOfText(text, speller!)]) });
  } else if (message.type === 'suggest' && hunspell) {
    post({ type: 'suggested', word: message.word, suggestions: hunspell.suggest(message.word) });
  }
};
