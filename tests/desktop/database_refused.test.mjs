// A tavrun.db from a newer version of the app: the window shows the failure
// screen that says nothing was changed, and after the app has exited the file
// is byte for byte what it was, with nothing left beside it.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdir, readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { IDENTIFIER, makeDataHome, sqlite, startApp, waitFor } from './harness.mjs';
import { inPage } from './ipc.mjs';
import { sharedDisplay } from './shared_app.mjs';

const sha256 = async (file) => createHash('sha256').update(await readFile(file)).digest('hex');

const shared = sharedDisplay();

test('a newer database shows the failure screen and is not changed', async () => {
  const dataHome = await makeDataHome();
  const dataDir = path.join(dataHome, IDENTIFIER);
  const dbFile = path.join(dataDir, 'tavrun.db');
  await mkdir(dataDir, { recursive: true, mode: 0o700 });
  // As a newer version leaves it after a clean exit: in the write-ahead log, no -wal beside it.
  await sqlite(dbFile, "PRAGMA journal_mode = WAL; CREATE TABLE kept (a); INSERT INTO kept VALUES ('x'); PRAGMA user_version = 7;");
  const before = await sha256(dbFile);

  const app = await startApp(shared.display, { dataHome });
  try {
    await waitFor(() => app.execute('return document.querySelector(".startup-failure") !== null;'), {
      what: 'the failure screen',
    });
    const text = await app.execute('return document.querySelector(".startup-failure").textContent;');
    assert.match(text, /Intet er ændret/);
    assert.match(text, /skema 7, denne version kender op til 6/);
    // A write sent anyway is refused by the host.
    const outcome = await inPage(app, "return ipc.invoke('db_batch', { db: 'sqlite:tavrun.db', stmts: [{ sql: 'DELETE FROM kept', params: [] }] });");
    assert.equal(outcome.error?.code, 'db-read-only', JSON.stringify(outcome));
    assert.match(outcome.error.detail, /readonly/);
  } finally {
    await app.stop({ removeData: false });
  }
  assert.equal(await sha256(dbFile), before);
  assert.deepEqual((await readdir(dataDir)).filter((name) => name.startsWith('tavrun.db-')), []);
});
