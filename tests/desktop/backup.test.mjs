// Restores as a student meets them in the real window: a tavrun.db
// overwritten with random bytes opens on the failure screen, which lists the
// snapshots; "Gendan" and then "Bekræft og genstart" stage the snapshot, the
// app starts again by itself over the restored data, and the unreadable file
// is kept byte for byte as a "Før gendannelse" snapshot.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { appPids, sqlite, startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';

const shared = sharedDisplay();

const bodyText = (app) => app.execute('return document.body.textContent;');

test('the failure screen restores a snapshot over a garbage database and the app starts again by itself', async () => {
  let app = await startApp(shared.display);
  const { dataHome, dataDir } = app;
  const dbFile = path.join(dataDir, 'tavrun.db');
  try {
    await waitFor(() => app.execute('return document.querySelector(".welcome-card") !== null;'), {
      what: 'the first start',
      timeout: 20000,
    });
    await app.stop();
    await sqlite(dbFile, "INSERT OR REPLACE INTO setting (key, value) VALUES ('probe', 'Alfa'); PRAGMA wal_checkpoint(TRUNCATE);");
    await mkdir(path.join(dataDir, 'backups'), { recursive: true });
    await sqlite(dbFile, `VACUUM INTO '${path.join(dataDir, 'backups', '1000-manual.db')}'`);
    const garbage = randomBytes(16384);
    await writeFile(dbFile, garbage);
    await rm(`${dbFile}-wal`, { force: true });
    await rm(`${dbFile}-shm`, { force: true });

    app = await startApp(shared.display, { dataHome });
    const screen = await waitFor(async () => {
      const text = await bodyText(app);
      return text.includes('Bekræft') || text.includes('Manuel') ? text : null;
    }, { what: 'the listed snapshot', timeout: 20000 });
    assert.match(screen, /TAVRUN kunne ikke åbne din lokale database/);
    assert.match(screen, /· Manuel/);

    const before = await appPids(dataHome);
    assert.equal(before.length, 1);
    await app.execute(`
      // The first start's own daily snapshot lies above it; the manual one holds the data.
      const row = [...document.querySelectorAll('.startup-restore .backup-list li')].find((li) => li.textContent.includes('Manuel'));
      row.querySelector('button').click();`);
    await waitFor(() => app.execute('return [...document.querySelectorAll("button")].some((b) => b.textContent === "Bekræft og genstart");'), {
      what: 'the confirm button',
    });
    // The click starts the restart, so the script returns before it happens.
    await app.execute(`
      const confirm = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Bekræft og genstart');
      setTimeout(() => confirm.click(), 50);`);

    const seen = [];
    const probe = await waitFor(async () => {
      seen.push(await appPids(dataHome));
      try {
        return (await sqlite(dbFile, "SELECT value FROM setting WHERE key = 'probe'")) || null;
      } catch {
        return null;
      }
    }, { what: 'the restored database', timeout: 30000 });
    assert.equal(probe, 'Alfa');
    assert.equal(await sqlite(dbFile, 'PRAGMA integrity_check'), 'ok');
    // Started again in place, under its own name: the same process, and never a second one beside it.
    assert.ok(seen.every((pids) => pids.length <= 1 && pids.every((pid) => before.includes(pid))), JSON.stringify(seen));
    await waitFor(async () => (await appPids(dataHome)).length === 1, { what: 'the restarted app' });
    assert.deepEqual(await appPids(dataHome), before);

    const names = await readdir(path.join(dataDir, 'backups'));
    const kept = names.find((name) => name.endsWith('-pre-restore.db'));
    assert.ok(kept, names.join(', '));
    assert.deepEqual(await readFile(path.join(dataDir, 'backups', kept)), garbage);
    assert.ok(!names.includes('restore-pending'));
  } finally {
    for (const pid of await appPids(dataHome)) process.kill(pid, 'SIGTERM');
    await app.stop({ removeData: true });
  }
});
