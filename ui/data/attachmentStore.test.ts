// The desktop back end against a stand-in host that keeps files in a map and
// serves them at the attachment address. Groups: bytes are written raw and
// read from the address; pictures get the address once the file is known to
// be there; a chosen file is copied by the host; removal goes to the trash
// command; open and the root location join the data folder; unsafe names
// never reach the host.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BridgeObject } from '../shell/ipc/ipc';
import {
  ATTACHMENT_ADDRESS,
  desktopAttachmentStore as store,
  FILE_MISSING_MESSAGE,
  INVALID_FILE_NAME_MESSAGE,
} from './attachmentStore';

type Call = { cmd: string; body: unknown; headers?: Record<string, string> };
let calls: Call[];
let files: Map<string, Uint8Array>;
let fetched: Array<{ url: string; range?: string }>;

// The host's read-only address over the same map, as the asset scheme answers it.
async function hostFetch(input: string, init?: RequestInit): Promise<Response> {
  const range = (init?.headers as Record<string, string> | undefined)?.Range;
  fetched.push({ url: input, range });
  const prefix = 'tavrun://localhost/attachment/';
  const found = input.startsWith(prefix) ? files.get(`attachments/${decodeURIComponent(input.slice(prefix.length))}`) : undefined;
  if (!found) return new Response('', { status: 404 });
  const body = new Uint8Array(found);
  if (range === 'bytes=0-0') return new Response(body.slice(0, 1), { status: 206 });
  return new Response(body, { status: 200 });
}

beforeEach(() => {
  calls = [];
  files = new Map();
  fetched = [];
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
        case 'attachment_import':
          files.set(`attachments/${args.name as string}`, new Uint8Array([1, 2, 3]));
          return { size: 3, mime: 'application/pdf' };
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
  vi.stubGlobal('fetch', hostFetch);
});
afterEach(() => vi.unstubAllGlobals());

describe('desktop attachment store', () => {
  it('writes the bytes as a raw body under attachments/ after making the folder, and reads them from the address', async () => {
    const bytes = new Uint8Array([0, 255, 1, 2]);
    await store.write('id-Min rapport.pdf', bytes);
    expect(calls.map((call) => call.cmd)).toEqual(['plugin:fs|mkdir', 'plugin:fs|write_file']);
    expect(calls[0].body).toEqual({ path: 'attachments', baseDir: 'appData', recursive: true });
    expect(calls[1].body).toBeInstanceOf(Uint8Array);
    expect(calls[1].headers).toEqual({ 'x-path': 'attachments%2Fid-Min%20rapport.pdf', 'x-base-dir': 'appData' });
    expect([...(await store.read('id-Min rapport.pdf'))]).toEqual([0, 255, 1, 2]);
    expect(fetched).toEqual([{ url: 'tavrun://localhost/attachment/id-Min%20rapport.pdf', range: undefined }]);
    expect(calls).toHaveLength(2);
  });

  it('says a file the address does not serve is missing, for a read and for a picture', async () => {
    await expect(store.read('id-gone.pdf')).rejects.toThrow(FILE_MISSING_MESSAGE);
    await expect(store.address('id-gone.png', 'image/png')).rejects.toThrow(FILE_MISSING_MESSAGE);
  });

  it('gives a picture the address after asking for one byte of it', async () => {
    files.set('attachments/id-Foto æ.png', new Uint8Array(5000));
    expect(await store.address('id-Foto æ.png', 'image/png')).toBe(`${ATTACHMENT_ADDRESS}id-Foto%20%C3%A6.png`);
    expect(fetched.map((call) => call.range)).toEqual(['bytes=0-0']);
  });

  it('has the host copy a chosen file under the storage path', async () => {
    expect(await store.copyChosen('/home/elev/Noter.pdf', 'id-Noter.pdf')).toEqual({ size: 3, mime: 'application/pdf' });
    expect(calls).toEqual([
      { cmd: 'attachment_import', body: { path: '/home/elev/Noter.pdf', name: 'id-Noter.pdf' }, headers: undefined },
    ]);
    expect([...(await store.read('id-Noter.pdf'))]).toEqual([1, 2, 3]);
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
    await expect(store.address(name, 'image/png')).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(store.copyChosen('/home/elev/a.pdf', name)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(store.write(name, new Uint8Array(1))).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(store.openExternally(name)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    await expect(store.remove(name)).rejects.toThrow(INVALID_FILE_NAME_MESSAGE);
    expect(calls).toEqual([]);
    expect(fetched).toEqual([]);
  });
});
