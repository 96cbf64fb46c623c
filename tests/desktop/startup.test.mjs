// Start-up with a staged restore that cannot be applied: the set-up step says
// so on standard error in its own words, keeps the staged files for the next
// start, and the program starts all the same.
import assert from 'node:assert/strict';
import { access, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { IDENTIFIER, launchBinary, makeDataHome, removeDataHome, sqlite, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';

const exists = (file) => access(file).then(() => true, () => false);

const shared = sharedDisplay();

test('a restore that cannot be applied is reported and the start goes on', async () => {
  const dataHome = await makeDataHome();
  const dataDir = path.join(dataHome, IDENTIFIER);
  const ready = path.join(dataDir, 'restore-pending', 'READY');
  await mkdir(path.join(dataDir, 'restore-pending', 'attachments'), { recursive: true, mode: 0o700 });
  await sqlite(path.join(dataDir, 'tavrun.db'), 'CREATE TABLE note (id); PRAGMA user_version = 6;');
  await sqlite(path.join(dataDir, 'restore-pending', 'tavrun.db'), 'CREATE TABLE note (id); PRAGMA user_version = 6;');
  await writeFile(ready, 'snapshot');
  // The current data cannot be kept as a snapshot first, so nothing may be swapped in.
  await writeFile(path.join(dataDir, 'backups'), 'a file where the snapshot folder belongs');
  const app = launchBinary(shared.display, { dataHome });
  try {
    // The instance socket is opened once the build, set-up included, has succeeded.
    await waitFor(() => exists(path.join(dataDir, 'instance.sock')), { what: 'the built app' });
    assert.equal(app.child.exitCode, null, app.output());
    assert.match(app.output(), /^TAVRUN: restore failed, keeping current data: .+$/m);
    assert.ok(await exists(ready), 'the staged restore is kept for the next start');
  } finally {
    app.child.kill('SIGTERM');
    const ended = await app.exited;
    await removeDataHome(dataHome);
    assert.equal(ended.code, 0, ended.output);
  }
});
