// @vitest-environment jsdom
// The attachment indexer over a real database, with the file store and the
// extraction in the test's hands. Groups: one pass (statuses, order, pause,
// the engine stopped); scheduling with fake timers (first run, changes,
// files that arrive during a pass); the guards (a file that hangs, a page that crashed
// while reading); failures of storing.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getAttachmentText } from '../../data/attachmentText';
import { publishChanges } from '../../data/changes';
import { useTestDatabase } from '../../data/testing';
import { flushAllAutosaves } from '../../shell/autosave';
import {
  FILE_TIME_LIMIT_MS,
  READING_KEY,
  indexerProgress,
  runIndexer,
  setIndexerDependenciesForTesting,
  startIndexer,
  subscribeIndexerProgress,
  type IndexerDependencies,
} from './indexer';

const db = useTestDatabase();

let added = 0;
const files = new Map<string, Uint8Array>();
let reads: string[];
let stops: number;

async function attach(fileName: string, mime: string, content = ''): Promise<string> {
  const id = `${fileName}#${++added}`;
  const createdAt = new Date(Date.UTC(2025, 0, 1, 0, 0, added)).toISOString();
  await db().execute(
    `INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at)
      VALUES (?, 'subject', 'fag', ?, ?, 1, ?, ?)`,
    [id, fileName, mime, `${id}-fil`, createdAt],
  );
  files.set(`${id}-fil`, new TextEncoder().encode(content));
  return id;
}

function useDependencies(replacement: Partial<IndexerDependencies> = {}): void {
  setIndexerDependenciesForTesting({
    read: async (storagePath) => {
      reads.push(storagePath.replace(/#\d+-fil$/, ''));
      const bytes = files.get(storagePath);
      if (!bytes) throw new Error('Filen findes ikke');
      return bytes;
    },
    stopOcr: async () => void stops++,
    ...replacement,
  });
}

async function status(id: string): Promise<string | undefined> {
  return (await getAttachmentText(id))?.status;
}

beforeEach(() => {
  reads = [];
  stops = 0;
  files.clear();
  localStorage.clear();
  useDependencies();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  setIndexerDependenciesForTesting(null);
});

describe('one pass', () => {
  it('reads newest first and stores ok, empty, unsupported and failed; stops the engine once', async () => {
    const text = await attach('noter.txt', 'text/plain', 'Mitokondriet  er\n\n\n\ncellens kraftværk');
    const blank = await attach('tom.txt', 'text/plain', '  \n ');
    const svg = await attach('logo.svg', 'image/svg+xml');
    const broken = await attach('ødelagt.docx', '', 'ikke et arkiv');
    const missing = await attach('væk.txt', 'text/plain');
    files.delete(`${missing}-fil`);

    await runIndexer();

    expect(reads).toEqual(['væk.txt', 'ødelagt.docx', 'tom.txt', 'noter.txt']);
    expect(await getAttachmentText(text)).toEqual({ text: 'Mitokondriet er\n\ncellens kraftværk', status: 'ok' });
    expect(await getAttachmentText(blank)).toEqual({ text: '', status: 'empty' });
    expect(await status(svg)).toBe('unsupported');
    expect(await status(broken)).toBe('failed');
    expect(await status(missing)).toBe('failed');
    expect(console.error).toHaveBeenCalledWith('Could not read text from væk.txt', expect.anything());
    expect(stops).toBe(1);
    expect(localStorage.getItem(READING_KEY)).toBeNull();
  });

  it('stops the engine after a pass that read no image, and after a pass whose list failed', async () => {
    await runIndexer();
    expect(stops).toBe(1);
    await db().execute('DROP TABLE attachment_text');
    await expect(runIndexer()).rejects.toThrow();
    expect(stops).toBe(2);
  });

  it('pauses 30 ms after each file read, not after an unsupported one', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    await attach('a.txt', 'text/plain', 'Alfa');
    await attach('b.mp3', 'audio/mpeg');
    await attach('c.zip', 'application/zip');
    const pass = runIndexer();
    await vi.advanceTimersByTimeAsync(0);
    expect(reads).toEqual(['a.txt']);
    let done = false;
    void pass.then(() => (done = true));
    await vi.advanceTimersByTimeAsync(29);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);
  });

  it('reports its progress while reading and none afterwards', async () => {
    await attach('a.txt', 'text/plain', 'Alfa');
    await attach('b.txt', 'text/plain', 'Beta');
    const seen: Array<string | null> = [];
    const stop = subscribeIndexerProgress(() => {
      const now = indexerProgress();
      seen.push(now && `${now.current} af ${now.total}`);
    });
    await runIndexer();
    stop();
    expect(seen).toEqual(['1 af 2', '2 af 2', null]);
  });

  it('stores failed when storing the text fails, and goes on', async () => {
    const first = await attach('a.txt', 'text/plain', 'Alfa');
    const second = await attach('b.txt', 'text/plain', 'Beta');
    // A check that refuses texts but lets the empty failure through.
    await db().execute(`CREATE TRIGGER refuse BEFORE INSERT ON attachment_text WHEN NEW.text = 'Beta'
      BEGIN SELECT RAISE(ABORT, 'disk full'); END`);
    await runIndexer();
    expect(await status(second)).toBe('failed');
    expect(await getAttachmentText(first)).toEqual({ text: 'Alfa', status: 'ok' });
  });
});

describe('scheduling', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));

  it('picks up files 1,500 ms after the start', async () => {
    const id = await attach('a.txt', 'text/plain', 'Alfa');
    const stop = startIndexer();
    await vi.advanceTimersByTimeAsync(1499);
    expect(reads).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(100);
    expect(await status(id)).toBe('ok');
    stop();
  });

  it('runs one pass 500 ms after the last of changes that follow each other closely, newest first', async () => {
    const stop = startIndexer();
    await vi.advanceTimersByTimeAsync(1600);
    for (const name of ['a.txt', 'b.txt', 'c.txt']) {
      await attach(name, 'text/plain', name);
      publishChanges(['attachment']);
      await vi.advanceTimersByTimeAsync(200);
    }
    expect(reads).toEqual([]);
    await vi.advanceTimersByTimeAsync(299);
    expect(reads).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(200);
    expect(reads).toEqual(['c.txt', 'b.txt', 'a.txt']);
    expect(stops).toBe(2);
    stop();
  });

  it('ignores changes of other tables, its own text writes included', async () => {
    const stop = startIndexer();
    await vi.advanceTimersByTimeAsync(1600);
    await attach('a.txt', 'text/plain', 'Alfa');
    publishChanges(['note', 'attachment_text']);
    await vi.advanceTimersByTimeAsync(2000);
    expect(reads).toEqual([]);
    publishChanges(['*']);
    await vi.advanceTimersByTimeAsync(600);
    expect(reads).toEqual(['a.txt']);
    stop();
  });

  it('files that arrive during a pass join it, however many requests came', async () => {
    let release!: () => void;
    useDependencies({
      extract: async (_kind, bytes) => {
        if (new TextDecoder().decode(bytes) === 'langsom') await new Promise<void>((resolve) => (release = resolve));
        return new TextDecoder().decode(bytes);
      },
    });
    await attach('langsom.txt', 'text/plain', 'langsom');
    const first = runIndexer();
    await vi.advanceTimersByTimeAsync(0);
    await attach('ny.txt', 'text/plain', 'ny');
    await Promise.all([runIndexer(), runIndexer(), runIndexer()]);
    release();
    await vi.advanceTimersByTimeAsync(100);
    await first;
    expect(reads).toEqual(['langsom.txt', 'ny.txt']);
    expect(stops).toBe(1);
  });

  it('counts the files that arrive while one is read in the total', async () => {
    let release!: () => void;
    useDependencies({
      extract: async (_kind, bytes) => {
        if (new TextDecoder().decode(bytes) === 'langsom') await new Promise<void>((resolve) => (release = resolve));
        return new TextDecoder().decode(bytes);
      },
    });
    const seen: Array<string | null> = [];
    const unsubscribe = subscribeIndexerProgress(() => {
      const now = indexerProgress();
      seen.push(now && `${now.current} af ${now.total}`);
    });
    await attach('langsom.txt', 'text/plain', 'langsom');
    const first = runIndexer();
    await vi.advanceTimersByTimeAsync(0);
    for (const name of ['b.txt', 'c.txt']) {
      await attach(name, 'text/plain', name);
      await runIndexer();
    }
    expect(indexerProgress()).toEqual({ current: 1, total: 3 });
    release();
    await vi.advanceTimersByTimeAsync(100);
    await first;
    unsubscribe();
    expect(seen).toEqual(['1 af 1', '1 af 2', '1 af 3', '2 af 3', '3 af 3', null]);
    expect(reads).toEqual(['langsom.txt', 'c.txt', 'b.txt']);
  });

  it('a request while the engine is being stopped after a pass runs one more pass', async () => {
    let releaseStop!: () => void;
    let stopping = 0;
    useDependencies({
      stopOcr: () => {
        stopping++;
        return stopping === 1 ? new Promise<void>((resolve) => (releaseStop = resolve)) : Promise.resolve();
      },
    });
    await attach('a.txt', 'text/plain', 'Alfa');
    const first = runIndexer();
    await vi.advanceTimersByTimeAsync(100);
    expect(stopping).toBe(1);
    const late = await attach('sen.txt', 'text/plain', 'Sen');
    await runIndexer();
    releaseStop();
    await vi.advanceTimersByTimeAsync(100);
    await first;
    expect(await status(late)).toBe('ok');
  });

  it('after stopping, neither the pending run nor changes start a pass', async () => {
    await attach('a.txt', 'text/plain', 'Alfa');
    const stop = startIndexer();
    stop();
    publishChanges(['attachment']);
    await vi.advanceTimersByTimeAsync(5000);
    expect(reads).toEqual([]);
  });
});

describe('guards', () => {
  it('a file whose reading never ends is failed after the time limit, its reading told to stop, and the next file is read', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const signals: AbortSignal[] = [];
    useDependencies({
      extract: async (_kind, bytes, _mime, signal) => {
        signals.push(signal);
        const text = new TextDecoder().decode(bytes);
        if (text === 'hænger') await new Promise(() => undefined);
        return text;
      },
    });
    const next = await attach('næste.txt', 'text/plain', 'Beta');
    const hangs = await attach('hænger.txt', 'text/plain', 'hænger');
    const pass = runIndexer();
    await vi.advanceTimersByTimeAsync(FILE_TIME_LIMIT_MS - 1);
    expect(await status(hangs)).toBeUndefined();
    expect(localStorage.getItem(READING_KEY)).toBe(hangs);
    expect(signals[0].aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(signals[0].aborted).toBe(true);
    await vi.advanceTimersByTimeAsync(100);
    await pass;
    expect(await status(hangs)).toBe('failed');
    expect(await status(next)).toBe('ok');
    expect(signals[1].aborted).toBe(false);
    // The engine is ended after the hang as well as after the pass.
    expect(stops).toBe(2);
  });

  it('a file the last page was reading when it ended is failed, not read again', async () => {
    const crashed = await attach('scan.pdf', 'application/pdf', 'crasher');
    const other = await attach('b.txt', 'text/plain', 'Beta');
    localStorage.setItem(READING_KEY, crashed);
    await runIndexer();
    expect(reads).toEqual(['b.txt']);
    expect(await status(crashed)).toBe('failed');
    expect(await status(other)).toBe('ok');
    expect(localStorage.getItem(READING_KEY)).toBeNull();
  });

  it('a quit while a file is read takes the mark away, so the file is read again next time', async () => {
    let release!: () => void;
    useDependencies({
      extract: async (_kind, bytes) => {
        await new Promise<void>((resolve) => (release = resolve));
        return new TextDecoder().decode(bytes);
      },
    });
    const slow = await attach('langsom.txt', 'text/plain', 'Alfa');
    const stop = startIndexer();
    const pass = runIndexer();
    await vi.waitFor(() => expect(localStorage.getItem(READING_KEY)).toBe(slow));
    await flushAllAutosaves();
    expect(localStorage.getItem(READING_KEY)).toBeNull();
    stop();
    release();
    await pass;
  });
});
