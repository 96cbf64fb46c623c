// The messages between the page and the spelling worker.

import type { TextSpelling } from './spelling';

export type ToWorker =
  | { type: 'load' }
  | { type: 'check'; texts: string[] }
  | { type: 'suggest'; word: string };

export type FromWorker =
  | { type: 'ready' }
  | { type: 'failed'; message: string }
  | { type: 'checked'; results: Array<[string, TextSpelling]> }
  | { type: 'suggested'; word: string; suggestions: string[] };

export const DICTIONARY_FILES = ['da.aff', 'da.dic'] as const;

/** The message of a dictionary file that could not be fetched. */
export function missingFileMessage(name: string): string {
  return `Ordlisten mangler: ${name}`;
}
