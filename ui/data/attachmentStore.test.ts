// The desktop back end against a stand-in host that keeps files in a map.
// Groups: bytes travel raw both ways; removal goes to the trash command;
// open and the root location join the data folder; unsafe names never reach
// the host.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BridgeObject } from '../shell/ipc/ipc';
import { desktopAttachmentStore as store, INVALID_FILE_NAME_MESSAGE } from './attachmentStore';

type Call = { cmd: string; body: unknown; headers?: Record<string, string> };
let calls: Call[];
let files: Map<string, Uint8Array>;

beforeEach(() => {
  calls = [];
  files = new Map();
  const bridge: BridgeObject = {
    invoke: async (cmd, body, headers) => {
      calls.push({ cmd, body, headers });
      const args = body as Record<string, unknown>;
      switch (cmd) {
        case 'plugin:fs|mkdir':
          return null;
        case 'plugin:fs|write_file':
          files.set(decodeURIComponent(headers!['x-path']), body as Uint8Array);
          return null;
        case 'plugin:fs|read_file': {
          const found = files.get(args.path as string);
          if (!found) throw 'cannot read: No such file or directory';
          return found;
        }
        case 'plugin:path|resolve_directory':
          return '/home/elev/.local/share/dk.belkar.tavrun';
        case 'plugin:path|join':
          return (args.paths as string[]).join('/');
        default:
          return null;
      }
    },
    listen: () => 0,
    unlisten: () => {},
    channel: () => 0,
  };
  vi.stubGlobal('window', { __TAVRUN_IPC__: bridge });
});
afterEach(() => vi.unstubAllGlobals());

describe('desktop attachment store', () => {
  it('writes the bytes as a raw body under attachments/ after making the folder, and reads them back', async () => {
    const bytes = new Uint8Array([0, 255, 1, 2]);
    await store.write('id-Min rapport.pdf', bytes);
    expect(calls.map((call) => call.cmd)).toEqual(['plugin:fs|mkdir', 'plugin:fs|write_file']);
    expect(calls[0].body).toEqual({ path: 'attachments', baseDir: 'appData', recursive: true });
    expect(calls[1].body).toBeInstanceOf(Uint8Array);
    expect(calls[1].headers).toEqual({ 'x-path': 'attachments%2Fid-Min%20rapport.pdf', 'x-base-dir': 'appData' });
    expect([...(await store.read('id-Min rapport.pdf'))]).toEqual([0, 255, 1, 2]);
    expect(calls[2].body).toEqual({ path: 'attachments/id-Min rapport.pdf', baseDir: 'appData' });
  });

  it('hands a failed read on with the host\'s text', async () => {
    await expect(store.read('id-gone.pdf')).rejects.toBe('cannot read: No such file or directory');
  });

  it('trashes through attachment_trash and opens the joined path', async () => {
    await store.remove('id-a.pdf');
    expect(await store.openExternally('id-a.pdf')).toBe(true);
    expect(await store.rootLocation()).toBe('/home/elev/.local/share/dk.belkar.tavrun/attachments');
    expect(calls.filter((call) => !call.cmd.startsWith('plugin:path')).map((call) => [call.cmd, call.body])).toEqual([
      ['attachment_trash', { name: 'id-a.pdf' }],
      ['plugin:opener|open_path', { path: '/home/elev/.local/share/dk.belkar.tavrun/attachments/id-a.pdf' }],
    ]);
  });

  it.each(['../../etc/passwd', 'a/b', 'a\\b', '..', '.', '', 'a\0b'])('sends nothing to the host for %j', async (name) => {
    await expect(store.read(name)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(store.write(name, new Uint8Array(1))).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(store.openExternally(name)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(store.remove(name)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    expect(calls).toEqual([]);
  });
});
