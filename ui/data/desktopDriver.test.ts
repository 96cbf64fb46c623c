// The desktop driver and the opening sequence, against a stand-in host that
// runs the plugin and batch commands on the real engine. Groups: what goes
// over the channel (load, the reads of an opening, `db_batch` arguments), the
// step handed in for the automatic snapshot, taken before migrating for each
// stored version and waited for only when a migration follows, and the one
// shared driver promise, which stays failed once it failed.

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BridgeObject } from '../shell/ipc/ipc';
import { getDriver, setBeforeMigration, setDriverForTesting, type SqlValue, type StatementPair } from './driver';
import { makeEngineDriver } from './engineDriver';
import { DatabaseTooNewError, migrate } from './migrations';
import { SCHEMA_VERSION } from './schema';
import { loadTestEngine } from './testing';

type Call = { cmd: string; args: Record<string, unknown>; userVersion: number; raw?: boolean };

// A host with one database under "sqlite:tavrun.db"; a command named in
// `fail` (also settable later) rejects with the value given.
async function standInHost(options: { userVersion?: number; fail?: Record<string, unknown> } = {}) {
  const SQL = await loadTestEngine();
  const database = new SQL.Database();
  const engine = makeEngineDriver(database, { kind: 'desktop' });
  // A stored version holds the tables its steps made, as a real file does.
  const stored = options.userVersion ?? 0;
  if (stored <= SCHEMA_VERSION) await migrate(engine, stored);
  database.exec(`PRAGMA user_version = ${stored}`);
  const calls: Call[] = [];
  const fail: Record<string, unknown> = { ...options.fail };
  const version = () => Number(database.exec('PRAGMA user_version')[0].values[0][0]);

  const commands: Record<string, (args: Record<string, unknown>) => Promise<unknown>> = {
    'plugin:sql|load': async (args) => args.db,
    'plugin:sql|execute': async (args) => {
      await engine.execute(args.query as string, args.values as SqlValue[]);
      return [0, 0];
    },
    'plugin:sql|select': (args) => engine.select(args.query as string, args.values as SqlValue[]),
    db_batch: async (args) => {
      if (args.db !== 'sqlite:tavrun.db') throw `Databasen er ikke indlæst: ${String(args.db)}`;
      const stmts = args.stmts as { sql: string; params: SqlValue[] }[];
      await engine.batch(stmts.map(({ sql, params }): StatementPair => [sql, params]));
      return null;
    },
    'plugin:path|resolve_directory': async (args) => `/home/elev/.local/share/dk.belkar.tavrun#${String(args.directory)}`,
    'plugin:path|join': async (args) => (args.paths as string[]).join('/'),
  };
  const bridge: BridgeObject = {
    invoke: async (cmd, body) => {
      // Bytes are a JSON body's text, read as the host reads it.
      const raw = body instanceof Uint8Array;
      const args = (raw ? JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(body)) : body) as Record<string, unknown>;
      calls.push({ cmd, args, userVersion: version(), ...(raw ? { raw } : {}) });
      if (cmd in fail) throw fail[cmd];
      const command = commands[cmd];
      if (!command) throw `Ukendt kommando: ${cmd}`;
      return command(args);
    },
    listen: () => 0,
    unlisten: () => {},
    channel: () => 0,
  };
  vi.stubGlobal('window', { __TAVRUN_IPC__: bridge });
  // The entry hands in the snapshot request; here it only notes when it ran.
  setBeforeMigration(async (pendingMigration) => {
    calls.push({ cmd: 'before migration', args: { pendingMigration }, userVersion: version() });
  });
  return { calls, version, fail };
}

afterEach(() => {
  setDriverForTesting(null);
  setBeforeMigration(null);
  vi.unstubAllGlobals();
});

describe('over the channel', () => {
  it('loads tavrun.db, then reads the schema version once, and sends nothing but what the file lacks', async () => {
    const host = await standInHost({ userVersion: 6 });
    const driver = await getDriver();
    expect(driver.kind).toBe('desktop');
    // The journal mode and foreign keys are the host's: the opening only reads.
    expect(host.calls.slice(0, 2)).toMatchObject([
      { cmd: 'plugin:sql|load', args: { db: 'sqlite:tavrun.db' } },
      { cmd: 'plugin:sql|select', args: { db: 'sqlite:tavrun.db', query: 'PRAGMA user_version' } },
    ]);
    expect(host.calls.map((call) => call.cmd)).toEqual([
      'plugin:sql|load',
      'plugin:sql|select',
      'plugin:sql|select',
      'before migration',
      // The list indexes: the stand-in's file was made by the steps alone.
      'db_batch',
    ]);
  });

  it('sends a batch as one db_batch call, an absent value list as empty, and an empty batch not at all', async () => {
    const host = await standInHost();
    const driver = await getDriver();
    host.calls.length = 0;
    await driver.batch([
      ["INSERT INTO setting (key, value) VALUES ('guide', 'done')"],
      ['UPDATE setting SET value = ? WHERE key = ?', ['show', 'guide']],
    ]);
    await driver.batch([]);
    expect(host.calls).toEqual([
      {
        cmd: 'db_batch',
        args: {
          db: 'sqlite:tavrun.db',
          stmts: [
            { sql: "INSERT INTO setting (key, value) VALUES ('guide', 'done')", params: [] },
            { sql: 'UPDATE setting SET value = ? WHERE key = ?', params: ['show', 'guide'] },
          ],
        },
        userVersion: 6,
      },
    ]);
    expect(await driver.select('SELECT value FROM setting')).toEqual([{ value: 'show' }]);
  });

  it('sends a batch with much text as the bytes of its JSON text, and a smaller one as a value', async () => {
    const host = await standInHost();
    const driver = await getDriver();
    host.calls.length = 0;
    // Quotes, backslashes, line feeds and letters beyond ASCII must reach the host as they were.
    const long = 'ø"\\\n€😀'.repeat(200_000);
    const short = 'ø"\\'.repeat(1_000);
    await driver.batch([["INSERT INTO setting (key, value) VALUES ('lang', ?)", [long]]]);
    await driver.batch([["INSERT INTO setting (key, value) VALUES ('kort', ?)", [short]]]);
    expect(host.calls.map(({ cmd, raw }) => ({ cmd, raw }))).toEqual([
      { cmd: 'db_batch', raw: true },
      { cmd: 'db_batch', raw: undefined },
    ]);
    expect(host.calls[0].args).toEqual({
      db: 'sqlite:tavrun.db',
      stmts: [{ sql: "INSERT INTO setting (key, value) VALUES ('lang', ?)", params: [long] }],
    });
    expect(await driver.select("SELECT key, length(value) AS length FROM setting WHERE key IN ('lang', 'kort') ORDER BY key")).toEqual([
      { key: 'kort', length: 3_000 },
      { key: 'lang', length: 1_200_000 },
    ]);
    expect(await driver.select("SELECT value FROM setting WHERE key = 'lang'")).toEqual([{ value: long }]);
  });

  it('answers the database file in the configuration folder as its location', async () => {
    await standInHost({ userVersion: 6 });
    const driver = await getDriver();
    expect(await driver.location()).toBe('/home/elev/.local/share/dk.belkar.tavrun#appConfig/tavrun.db');
  });

  it('passes the host failure of a batch on with its code and detail', async () => {
    const host = await standInHost();
    const driver = await getDriver();
    host.fail.db_batch = { code: 'db-unique', detail: '(code: 2067) UNIQUE constraint failed: tag.name' };
    await expect(driver.batch([["INSERT INTO tag (id, name) VALUES ('1', 'a')"]])).rejects.toMatchObject({
      code: 'db-unique',
      detail: '(code: 2067) UNIQUE constraint failed: tag.name',
    });
  });
});

describe('the opening sequence', () => {
  it.each([
    { stored: 0, pendingMigration: false, steps: 6 },
    { stored: 3, pendingMigration: true, steps: 3 },
    { stored: 6, pendingMigration: false, steps: 0 },
  ])('at version $stored takes the snapshot step (pending $pendingMigration) before $steps steps', async (example) => {
    const host = await standInHost({ userVersion: example.stored });
    await getDriver();
    const commands = host.calls.map((call) => call.cmd);
    const backupAt = commands.indexOf('before migration');
    expect(host.calls[backupAt]).toEqual({
      cmd: 'before migration',
      args: { pendingMigration: example.pendingMigration },
      userVersion: example.stored,
    });
    const steps = host.calls.filter((call) => call.cmd === 'db_batch' && JSON.stringify(call.args).includes('PRAGMA user_version'));
    expect(steps).toHaveLength(example.steps);
    expect(commands.indexOf('db_batch') === -1 || commands.indexOf('db_batch') > backupAt).toBe(true);
    expect(host.version()).toBe(6);
  });

  it('reads on without waiting for the daily snapshot when nothing is to migrate', async () => {
    await standInHost({ userVersion: SCHEMA_VERSION });
    setBeforeMigration(() => new Promise<void>(() => {}));
    await expect(getDriver()).resolves.toBeDefined();
  });

  it('waits for the snapshot before it migrates', async () => {
    const host = await standInHost({ userVersion: 3 });
    let finish = () => {};
    const asked = new Promise<void>((called) =>
      setBeforeMigration(() => {
        called();
        return new Promise<void>((resolve) => (finish = resolve));
      }),
    );
    const opening = getDriver();
    await asked;
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(host.version()).toBe(3);
    finish();
    await opening;
    expect(host.version()).toBe(SCHEMA_VERSION);
  });

  it('does not migrate on the desktop when no snapshot step was handed in', async () => {
    const host = await standInHost({ userVersion: 3 });
    setBeforeMigration(null);
    await expect(getDriver()).rejects.toThrow('start-up snapshot step');
    expect(host.version()).toBe(3);
    expect(host.calls.some((call) => call.cmd === 'db_batch')).toBe(false);
  });

  it('at version 7 asks for no pending migration, then stays failed with DatabaseTooNewError', async () => {
    const host = await standInHost({ userVersion: 7 });
    const first = getDriver();
    await expect(first).rejects.toBeInstanceOf(DatabaseTooNewError);
    expect(getDriver()).toBe(first);
    expect(host.calls.filter((call) => call.cmd === 'before migration')).toMatchObject([
      { args: { pendingMigration: false } },
    ]);
    expect(host.calls.some((call) => call.cmd === 'db_batch')).toBe(false);
  });

  it('shares one opening: a failed load is not tried again', async () => {
    const cannotOpen = { code: 'db-cannot-open', detail: '(code: 14) unable to open database file' };
    const host = await standInHost({ fail: { 'plugin:sql|load': cannotOpen } });
    const first = getDriver();
    await expect(first).rejects.toMatchObject(cannotOpen);
    await expect(getDriver()).rejects.toBe(await first.catch((failure: unknown) => failure));
    expect(host.calls.filter((call) => call.cmd === 'plugin:sql|load')).toHaveLength(1);
  });
});
