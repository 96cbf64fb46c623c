// The attachment indexer: reads the text of every attachment in the
// background, one file at a time, newest first, and stores it with how the
// reading went, so that search finds words inside files. One pass runs at a
// time per page; files that arrive during a pass join it.
//
// Two guards beyond that: a file whose reading hangs gets a time limit and is
// marked failed; and the id being read is kept in local storage until its
// result is stored, so a file that crashed the page is marked failed at the
// next start instead of crashing it again. A normal quit (or reload) takes
// the mark away first, so a file being read then is read again next time.

import { attachmentStore } from '../../data/attachmentStore';
import { listUnindexedFiles, saveAttachmentText, type UnindexedFile } from '../../data/attachmentText';
import { matchesChange, subscribeChanges } from '../../data/changes';
import { AUTOSAVE_FLUSHERS } from '../../shell/autosave';
import { fileKind, type FileKind } from './fileKind';

export const FIRST_RUN_DELAY_MS = 1500;
export const CHANGE_DELAY_MS = 500;
export const PAUSE_BETWEEN_FILES_MS = 30;
/** Longest one file may take; far beyond a 40-page scan recognised on a slow machine. */
export const FILE_TIME_LIMIT_MS = 10 * 60 * 1000;
/** Local-storage key holding the id of the file being read. */
export const READING_KEY = 'tavrun.indexer.reading';

export interface IndexerDependencies {
  read(storagePath: string): Promise<Uint8Array>;
  /** Reads the text; `signal` aborts when the file's time is up. */
  extract(kind: FileKind, bytes: Uint8Array, mime: string, signal: AbortSignal): Promise<string>;
  stopOcr(): Promise<void>;
  /** Longest one file may take; tests shorten it. */
  timeLimitMs: number;
}

const realDependencies: IndexerDependencies = {
  read: (storagePath) => attachmentStore.read(storagePath),
  extract: async (kind, bytes, mime, signal) => (await import('./extractText')).extractText(kind, bytes, mime, signal),
  stopOcr: async () => (await import('./ocr')).stopOcr(),
  timeLimitMs: FILE_TIME_LIMIT_MS,
};

let dependencies = realDependencies;

/** Tests put their own reader, extractor, engine stop or time limit in place; null puts the real ones back. */
export function setIndexerDependenciesForTesting(replacement: Partial<IndexerDependencies> | null): void {
  dependencies = { ...realDependencies, ...replacement };
}

/** How far a pass has come: the file being read (from 1) of the files it lists. */
export interface IndexerProgress {
  current: number;
  total: number;
}

let progress: IndexerProgress | null = null;
const progressListeners = new Set<() => void>();

function setProgress(next: IndexerProgress | null): void {
  progress = next;
  for (const listener of [...progressListeners]) listener();
}

/** The running pass's progress, or null while no pass reads files. */
export function indexerProgress(): IndexerProgress | null {
  return progress;
}

/** Calls `listener` whenever the progress changes; answers the function that stops it. */
export function subscribeIndexerProgress(listener: () => void): () => void {
  progressListeners.add(listener);
  return () => progressListeners.delete(listener);
}

// Set once the page is quitting: a file read after that is not marked.
let leaving = false;

// Local storage may be missing or refuse writes (a full quota); the guard is
// then off, which costs nothing but the protection itself.
function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

function markReading(id: string | null): void {
  if (id !== null && leaving) return;
  try {
    if (id === null) storage()?.removeItem(READING_KEY);
    else storage()?.setItem(READING_KEY, id);
  } catch {
    // See storage().
  }
}

function markedFile(): string | null {
  try {
    return storage()?.getItem(READING_KEY) ?? null;
  } catch {
    return null;
  }
}

/** A file left marked by a page that ended while reading it is not read again. */
async function failInterruptedFile(): Promise<void> {
  const id = markedFile();
  if (!id) return;
  console.warn('The last reading of attachment ' + id + ' did not finish; it is marked as failed');
  await saveAttachmentText(id, '', 'failed');
  markReading(null);
}

function pause(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

class TimeLimitError extends Error {}

// On the limit the reading is told to stop as well, so a reader that can be
// ended (the PDF worker) gives the processor back instead of running on.
function withinTimeLimit<T>(work: (signal: AbortSignal) => Promise<T>, fileName: string): Promise<T> {
  const controller = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_, reject) => {
    const limitMs = dependencies.timeLimitMs;
    timer = setTimeout(() => {
      const error = new TimeLimitError(`Reading ${fileName} took longer than ${limitMs / 1000} s`);
      controller.abort(error);
      reject(error);
    }, limitMs);
  });
  return Promise.race([work(controller.signal), limit]).finally(() => clearTimeout(timer));
}

async function readText(file: UnindexedFile, kind: FileKind, signal: AbortSignal): Promise<string> {
  const bytes = await dependencies.read(file.storage_path);
  return dependencies.extract(kind, bytes, file.mime, signal);
}

async function indexFile(file: UnindexedFile, kind: FileKind): Promise<void> {
  markReading(file.id);
  try {
    let text: string;
    try {
      text = await withinTimeLimit((signal) => readText(file, kind, signal), file.file_name);
    } catch (error) {
      console.error('Could not read text from ' + file.file_name, error);
      // A hung recognition would hold the shared engine; the next image gets a new one.
      if (error instanceof TimeLimitError) await dependencies.stopOcr().catch(() => undefined);
      await saveAttachmentText(file.id, '', 'failed');
      return;
    }
    try {
      await saveAttachmentText(file.id, text, text === '' ? 'empty' : 'ok');
    } catch (error) {
      console.error('Could not store the text of ' + file.file_name, error);
      await saveAttachmentText(file.id, '', 'failed');
    }
  } finally {
    markReading(null);
  }
}

// The pass under way: the files it has listed, in reading order, and how many
// it has taken so far. Files that arrive during the pass join its queue, so
// the mark counts them ("1 af 5" while five files are added one by one).
interface Pass {
  queue: UnindexedFile[];
  listed: Set<string>;
  taken: number;
}

let running = false;
let again = false;
let pass: Pass | null = null;

function showProgress(current: Pass): void {
  setProgress({ current: current.taken, total: current.listed.size });
}

/** Puts the files not yet listed by the pass in its queue, newest first. */
async function listNewFiles(current: Pass): Promise<void> {
  const files = await listUnindexedFiles();
  const arrived = files.filter((file) => !current.listed.has(file.id));
  if (arrived.length === 0) return;
  for (const file of arrived) current.listed.add(file.id);
  current.queue.unshift(...arrived);
  if (progress) showProgress(current);
}

async function runPass(): Promise<void> {
  const current: Pass = { queue: [], listed: new Set(), taken: 0 };
  pass = current;
  try {
    await failInterruptedFile();
    await listNewFiles(current);
    for (;;) {
      const file = current.queue.shift();
      if (!file) {
        // A request that came while the last file was read may have listed
        // nothing yet; one more look catches what it was about.
        if (!again) break;
        again = false;
        await listNewFiles(current);
        continue;
      }
      current.taken++;
      const kind = fileKind(file.file_name, file.mime);
      if (!kind) {
        await saveAttachmentText(file.id, '', 'unsupported');
        continue;
      }
      showProgress(current);
      await indexFile(file, kind);
      await pause(PAUSE_BETWEEN_FILES_MS);
    }
  } finally {
    pass = null;
    setProgress(null);
    try {
      await dependencies.stopOcr();
    } catch (error) {
      console.error('Could not stop the text recognition', error);
    }
  }
}

/**
 * Reads the files still to read. During a pass it adds the files that
 * arrived since to that pass and returns; while a pass is ending it asks for
 * one more. Rejects when the list cannot be read or a failure cannot be
 * stored; the next change starts a new pass then.
 */
export async function runIndexer(): Promise<void> {
  if (running) {
    again = true;
    if (pass) await listNewFiles(pass);
    return;
  }
  running = true;
  try {
    do {
      again = false;
      await runPass();
    } while (again);
  } finally {
    running = false;
  }
}

function runInBackground(): void {
  runIndexer().catch((error: unknown) => console.error('The attachment indexer stopped', error));
}

// Run by the exit handshake before the program quits (beside the autosaves)
// and when the page unloads: what is being read then did not crash anything.
function forgetReadingOnUnload(): void {
  leaving = true;
  markReading(null);
}

async function forgetReadingOnQuit(): Promise<void> {
  forgetReadingOnUnload();
}

/**
 * Runs a pass 1.5 s from now and 500 ms after the last change of attachments
 * (changes closer together lead to one pass). Answers the stop function: it
 * ends the scheduling; a pass in progress finishes.
 */
export function startIndexer(): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined = setTimeout(runInBackground, FIRST_RUN_DELAY_MS);
  const unsubscribe = subscribeChanges((changes) => {
    if (!matchesChange(changes, ['attachment'])) return;
    clearTimeout(timer);
    timer = setTimeout(runInBackground, CHANGE_DELAY_MS);
  });
  leaving = false;
  AUTOSAVE_FLUSHERS.add(forgetReadingOnQuit);
  window.addEventListener('pagehide', forgetReadingOnUnload);
  return () => {
    unsubscribe();
    clearTimeout(timer);
    timer = undefined;
    AUTOSAVE_FLUSHERS.delete(forgetReadingOnQuit);
    window.removeEventListener('pagehide', forgetReadingOnUnload);
  };
}
