// Saving: the suggested name; the desktop request (raw body, encoded
// headers, cancel as null); where the toast says a file went.

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BridgeObject } from '../shell/ipc/ipc';
import { saveBytes, savedWhere, suggestedFileName } from './saveBytes';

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

describe('saving on the desktop', () => {
  it('sends the bytes raw with URI-encoded headers and answers the saved path', async () => {
    const calls = stubHost({ save_file: () => '/home/anna/Noter 3 4.pdf' });
    const bytes = new Uint8Array([37, 80, 68, 70]);
    await expect(saveBytes(bytes, 'Noter 3/4', PDF)).resolves.toBe('/home/anna/Noter 3 4.pdf');
    expect(calls).toEqual([
      { cmd: 'save_file', body: bytes, headers: { 'x-name': 'Noter%203%204.pdf', 'x-ext': 'pdf', 'x-label': 'PDF' } },
    ]);
  });

  it('takes the file as parts in order', async () => {
    const calls = stubHost({ save_file: () => '/tmp/a.pdf' });
    await saveBytes([new Uint8Array([1, 2]), new Uint8Array(), new Uint8Array([3])], 'a', PDF);
    expect(calls[0].body).toEqual(new Uint8Array([1, 2, 3]));
  });

  it('answers null on cancel and rejects with the host\'s text', async () => {
    stubHost({ save_file: () => null });
    await expect(saveBytes(new Uint8Array(), 'a', PDF)).resolves.toBeNull();
    stubHost({
      save_file: () => {
        throw 'Filen kan ikke gemmes her.';
      },
    });
    await expect(saveBytes(new Uint8Array(), 'a', PDF)).rejects.toBe('Filen kan ikke gemmes her.');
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
