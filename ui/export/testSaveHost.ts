// For Vitest suites only (never imported by the app): the host's save
// commands played in memory, so that a suite sees each saved file whole, as
// the host would have written it, with the headers its save began with.
//
//   const host = testSaveHost((headers) => `/home/anna/${decodeURIComponent(headers['x-name'])}`);
//   invoke: async (cmd, body, headers) => host.commands[cmd]?.(body, headers)

import { joinBytes } from './joinBytes';

export interface SavedFile {
  body: Uint8Array;
  headers: Record<string, string>;
}

type SaveCommand = (body: unknown, headers?: Record<string, string>) => unknown;

/**
 * `where` answers the path a save goes to (null: the student cancelled; a
 * throw: the host's failure). `saved` holds the files whose save ended.
 */
export function testSaveHost(where: (headers: Record<string, string>) => string | null) {
  const saved: SavedFile[] = [];
  const open = new Map<number, { path: string; headers: Record<string, string>; pieces: Uint8Array[] }>();
  let nextId = 1;
  const openSave = (id: unknown) => {
    const save = open.get(id as number);
    if (!save) throw { code: 'bad-request', detail: `no save is open as ${String(id)}` };
    return save;
  };
  const commands: Record<string, SaveCommand> = {
    save_begin: (_body, headers = {}) => {
      const path = where(headers);
      if (path === null) return null;
      open.set(nextId, { path, headers, pieces: [] });
      return nextId++;
    },
    save_part: (body, headers = {}) => {
      // A copy: the page may reuse its buffer once the piece is sent.
      openSave(Number(headers['x-save'])).pieces.push((body as Uint8Array).slice());
      return null;
    },
    save_end: (body) => {
      const id = (body as { save: number }).save;
      const save = openSave(id);
      open.delete(id);
      saved.push({ body: joinBytes(save.pieces), headers: save.headers });
      return save.path;
    },
    save_abort: (body) => {
      open.delete((body as { save: number }).save);
      return null;
    },
  };
  return { commands, saved };
}
