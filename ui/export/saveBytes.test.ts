// Saving: the suggested name; the pieces the file is sent in; the desktop
// requests (encoded headers, the pieces in order, cancel as null, an abort
// after a failure); where the toast says a file went.

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BridgeObject } from '../shell/ipc/ipc';
import { joinBytes } from './joinBytes';
import { saveBytes, savedWhere, savePieces, suggestedFileName } from './saveBytes';

const PDF = { extension: 'pdf', name: 'PDF' };

function stubHost(answers: Record<string, (body: unknown, headers?: Record<string, string>) => unknown>) {
  const calls: Array<{ cmd: string; body: unknown; headers?: Record<string, string> }> = [];
  const bridge: BridgeObject = {
    invoke: async (cmd, body, headers) => {
      calls.push({ cmd, body, headers });
      return answers[cmd](body, headers);
    },
    listen: () => 0,
    unlisten: () => {},
    channel: () => 0,
  };
  vi.stubGlobal('window', { __TAVRUN_IPC__: bridge });
  return calls;
}

afterEach(() => vi.unstubAllGlobals());

describe('the suggested name', () => {
  it.each([
    ['Noter 3/4', PDF, 'Noter 3 4.pdf'],
    ['???', PDF, 'TAVRUN.pdf'],
    ['Biologi: Celler', PDF, 'Biologi  Celler.pdf'],
    ['Rapport.PDF', PDF, 'Rapport.PDF'],
    ['  a<>|"b  ', { extension: 'docx', name: 'Word-dokument' }, 'a b.docx'],
    ['data.csv', PDF, 'data.csv.pdf'],
  ])('%j gives %j', (name, type, expected) => {
    expect(suggestedFileName(name, type)).toBe(expected);
  });
});

describe('the pieces sent', () => {
  const bytes = (...values: number[]) => new Uint8Array(values);
  it.each([
    ['one part that fits', [bytes(1, 2, 3)], [[1, 2, 3]]],
    ['a part of exactly one piece', [bytes(1, 2, 3, 4)], [[1, 2, 3, 4]]],
    ['a part larger than a piece', [bytes(1, 2, 3, 4, 5, 6, 7, 8, 9)], [[1, 2, 3, 4], [5, 6, 7, 8], [9]]],
    ['parts of odd sizes', [bytes(1), bytes(2, 3, 4, 5, 6), bytes(), bytes(7, 8), bytes(9)], [[1, 2, 3, 4], [5, 6, 7, 8], [9]]],
    ['an empty file', [bytes()], []],
    ['no parts', [], []],
  ])('%s', (_, parts, expected) => {
    expect([...savePieces(parts, 4)].map((piece) => [...piece])).toEqual(expected);
  });

  it('slices a part larger than a piece without copying it', () => {
    const part = new Uint8Array(10);
    const pieces = [...savePieces([part], 4)];
    expect(pieces.map((piece) => piece.buffer === part.buffer)).toEqual([true, true, true]);
  });
});

describe('saving on the desktop', () => {
  const HEADERS = { 'x-name': 'Noter%203%204.pdf', 'x-ext': 'pdf', 'x-label': 'PDF' };
  const MiB = 1024 * 1024;

  it('asks where with URI-encoded headers, sends the pieces in order and answers the saved path', async () => {
    const calls = stubHost({ save_begin: () => 7, save_part: () => null, save_end: () => '/home/anna/Noter 3 4.pdf' });
    const file = new Uint8Array(2.5 * MiB).map((_, i) => i % 251);
    await expect(saveBytes([file.subarray(0, 3), file.subarray(3)], 'Noter 3/4', PDF)).resolves.toBe(
      '/home/anna/Noter 3 4.pdf',
    );
    expect(calls.map((call) => [call.cmd, call.headers])).toEqual([
      ['save_begin', HEADERS],
      ['save_part', { 'x-save': '7' }],
      ['save_part', { 'x-save': '7' }],
      ['save_part', { 'x-save': '7' }],
      ['save_end', undefined],
    ]);
    const pieces = calls.filter((call) => call.cmd === 'save_part').map((call) => call.body as Uint8Array);
    expect(pieces.map((piece) => piece.length)).toEqual([MiB, MiB, MiB / 2]);
    // Compared as buffers: a deep comparison of megabytes takes longer than a test may.
    expect(Buffer.from(joinBytes(pieces)).equals(Buffer.from(file))).toBe(true);
    expect(calls[4].body).toEqual({ save: 7 });
  });

  it('saves an empty file with no pieces', async () => {
    const calls = stubHost({ save_begin: () => 1, save_end: () => '/tmp/tom.txt' });
    await expect(saveBytes(new Uint8Array(), 'tom', { extension: 'txt', name: 'Tekst' })).resolves.toBe('/tmp/tom.txt');
    expect(calls.map((call) => call.cmd)).toEqual(['save_begin', 'save_end']);
  });

  it('answers null on cancel and sends nothing more', async () => {
    const calls = stubHost({ save_begin: () => null });
    await expect(saveBytes(new Uint8Array([1]), 'a', PDF)).resolves.toBeNull();
    expect(calls.map((call) => call.cmd)).toEqual(['save_begin']);
  });

  it('rejects with the failure of the step that failed, and aborts a begun save', async () => {
    const full = { code: 'disk-full', detail: 'cannot write /home/anna/a.pdf' };
    const fails = () => {
      throw full;
    };
    const cases: Array<[string, Record<string, () => unknown>, string[]]> = [
      ['begin', { save_begin: fails }, ['save_begin']],
      ['a piece', { save_begin: () => 3, save_part: fails, save_abort: () => null }, ['save_begin', 'save_part', 'save_abort']],
      [
        'the end',
        { save_begin: () => 3, save_part: () => null, save_end: fails, save_abort: () => null },
        ['save_begin', 'save_part', 'save_end', 'save_abort'],
      ],
      [
        'a piece, and the abort too',
        { save_begin: () => 3, save_part: fails, save_abort: () => Promise.reject('gone') },
        ['save_begin', 'save_part', 'save_abort'],
      ],
    ];
    for (const [step, answers, sent] of cases) {
      const calls = stubHost(answers);
      await expect(saveBytes(new Uint8Array([1, 2]), 'a', PDF), step).rejects.toBe(full);
      expect(calls.map((call) => call.cmd), step).toEqual(sent);
      const abort = calls.find((call) => call.cmd === 'save_abort');
      if (abort) expect(abort.body).toEqual({ save: 3 });
    }
  });
});

describe('where it went', () => {
  it.each([
    ['/home/anna', '/home/anna/Dokumenter/x.pdf', 'i ~/Dokumenter/x.pdf'],
    ['/home/anna/', '/home/anna/x.pdf', 'i ~/x.pdf'],
    ['/home/anna', '/home/annabel/x.pdf', 'i /home/annabel/x.pdf'],
    ['/home/anna', '/tmp/x.pdf', 'i /tmp/x.pdf'],
  ])('home %j, saved %j: %j', async (home, path, expected) => {
    stubHost({ 'plugin:path|resolve_directory': () => home });
    await expect(savedWhere(path)).resolves.toBe(expected);
  });

  it('shows the whole path when the home folder cannot be read', async () => {
    stubHost({
      'plugin:path|resolve_directory': () => {
        throw 'no home';
      },
    });
    await expect(savedWhere('/home/anna/x.pdf')).resolves.toBe('i /home/anna/x.pdf');
  });

  it('names the downloads folder in the browser', async () => {
    await expect(savedWhere('Noter.pdf')).resolves.toBe('i din Overførsler-mappe som Noter.pdf');
  });
});
