// The real window on a fresh data folder: the shell draws without the
// preview banner, the database file is made at the current schema, and a
// write from the page is in the file after the app has exited.
import assert from 'node:assert/strict';
import { stat } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { sqlite, startApp, waitFor } from './harness.mjs';
import { inPage } from './ipc.mjs';
import { sharedDisplay } from './shared_app.mjs';

const shared = sharedDisplay();

test('a fresh start draws the shell, makes tavrun.db at schema 6, and keeps a page write', async () => {
  const app = await startApp(shared.display);
  const dbFile = path.join(app.dataDir, 'tavrun.db');
  try {
    await waitFor(() => app.execute('return document.querySelector(".layout .topbar") !== null;'), {
      what: 'the shell',
    });
    assert.equal(await app.execute('return document.querySelector(".preview-banner");'), null);
    const shot = await app.screenshot('shell');
    assert.ok((await stat(shot)).size > 1000, shot);

    const outcome = await inPage(app, `return ipc.invoke('db_batch', { db: 'sqlite:tavrun.db', stmts: [
      { sql: 'INSERT INTO setting (key, value) VALUES (?, ?)', params: ['e2e.probe', 'æble på øen'] },
    ] });`);
    assert.deepEqual(outcome, { value: null });
  } finally {
    await app.stop();
  }
  assert.equal(await sqlite(dbFile, 'PRAGMA user_version'), '6');
  const tables = await sqlite(dbFile, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  assert.equal(tables, '18');
  assert.equal(await sqlite(dbFile, "SELECT value FROM setting WHERE key = 'e2e.probe'"), 'æble på øen');
});
