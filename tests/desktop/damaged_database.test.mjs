// A tavrun.db whose subject table is damaged on disk (its first page written
// over, the file's header page whole): the home page and the sidebar say
// that the subjects could not be read, why, and offer to try again; neither
// claims that there are no subjects. With a snapshot from before the damage,
// the home page also links to restoring it.
import assert from 'node:assert/strict';
import { mkdir, open } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { sqlite, startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';

const DAMAGED = 'Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.';
const NOW = '2026-01-05T08:00:00.000Z';

const shared = sharedDisplay();

/** A year with three subjects, active, written into the file the app made on its first start. */
async function seedSubjects(dbFile) {
  await sqlite(
    dbFile,
    `INSERT INTO education (id, name, created_at, updated_at) VALUES ('e1', 'STX', '${NOW}', '${NOW}');
     INSERT INTO school_year (id, education_id, name, created_at, updated_at) VALUES ('y1', 'e1', '1.G', '${NOW}', '${NOW}');
     INSERT INTO subject (id, school_year_id, name, created_at, updated_at) VALUES
       ('s1', 'y1', 'Matematik', '${NOW}', '${NOW}'),
       ('s2', 'y1', 'Dansk', '${NOW}', '${NOW}'),
       ('s3', 'y1', 'Fysik', '${NOW}', '${NOW}');
     INSERT OR REPLACE INTO setting (key, value) VALUES ('activeEducationId', 'e1'), ('activeSchoolYearId', 'y1');
     PRAGMA wal_checkpoint(TRUNCATE);`,
  );
}

/** Writes garbage over the table's root page, as a disk fault would. */
async function damageTable(dbFile, table) {
  const root = Number(await sqlite(dbFile, `SELECT rootpage FROM sqlite_master WHERE name = '${table}'`));
  const pageSize = Number(await sqlite(dbFile, 'PRAGMA page_size'));
  assert.ok(root > 1, 'the header page stays whole');
  const file = await open(dbFile, 'r+');
  try {
    await file.write(Buffer.alloc(pageSize, 0xa5), 0, pageSize, (root - 1) * pageSize);
  } finally {
    await file.close();
  }
}

const textOf = (app, css) => app.execute(`return document.querySelector(${JSON.stringify(css)})?.textContent ?? null;`);

test('a damaged subject table is shown as a failed read with its reason, not as no subjects', async () => {
  let app = await startApp(shared.display);
  const { dataHome } = app;
  const dbFile = path.join(app.dataDir, 'tavrun.db');
  try {
    await waitFor(() => textOf(app, '.welcome-card'), { what: 'the welcome card', timeout: 20000 });
    await app.stop();
    await seedSubjects(dbFile);
    // A snapshot of the whole file, as the daily one would have been.
    await mkdir(path.join(app.dataDir, 'backups'), { recursive: true });
    await sqlite(dbFile, `VACUUM INTO '${path.join(app.dataDir, 'backups', '1767600000-daily.db')}'`);
    await damageTable(dbFile, 'subject');
    await assert.rejects(sqlite(dbFile, 'SELECT name FROM subject'), /malformed/);

    app = await startApp(shared.display, { dataHome });
    const home = await waitFor(() => textOf(app, '.home [role="alert"]'), { what: 'the home page error', timeout: 20000 });
    assert.match(home, /Dit overblik kunne ikke indlæses/);
    assert.ok(home.includes(DAMAGED), home);
    const sidebar = await waitFor(() => textOf(app, '#sidebar-subjects [role="alert"]'), { what: 'the sidebar error' });
    assert.match(sidebar, /Fagene kunne ikke indlæses/);
    assert.ok(sidebar.includes(DAMAGED), sidebar);

    const page = await app.execute('return document.body.textContent;');
    for (const claim of ['Ingen fag endnu', 'Opret dit første fag', 'database disk image is malformed']) {
      assert.ok(!page.includes(claim), `the window says "${claim}"`);
    }
    const buttonsOf = (css) =>
      app.execute(`return Array.from(document.querySelectorAll(${JSON.stringify(css)}), (b) => b.textContent.trim());`);
    // The sidebar's small form has no room for the link; the home page beside it has.
    assert.deepEqual(await buttonsOf('#sidebar-subjects [role="alert"] button'), ['Prøv igen']);
    const homeButtons = await waitFor(async () => {
      const found = await buttonsOf('.home [role="alert"] button');
      return found.length === 2 ? found : null;
    }, { what: 'the link to the snapshots' });
    assert.deepEqual(homeButtons, ['Prøv igen', 'Gendan en sikkerhedskopi…']);
    console.log(`screenshot: ${await app.screenshot('damaged-subject-table')}`);

    await app.execute(
      "Array.from(document.querySelectorAll('.home [role=\"alert\"] button')).find((b) => b.textContent.includes('Gendan')).click();",
    );
    const listed = await waitFor(
      () => app.execute(`const dialog = document.querySelector('[role="dialog"]');
        return dialog && dialog.querySelector('.backup-list-row') ? dialog.textContent : null;`),
      { what: 'the snapshots in the dialog' },
    );
    assert.match(listed, /Gendan en sikkerhedskopi/);
    assert.match(listed, /Automatisk/);
    // The picture once the dialog's entrance has finished drawing.
    await waitFor(
      () => app.execute(`return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() =>
        resolve(document.getAnimations().every((a) => a.playState !== 'running')))));`),
      { what: 'the dialog drawn' },
    );
    console.log(`screenshot: ${await app.screenshot('damaged-subject-table-restore')}`);
  } finally {
    await app.stop({ removeData: true });
  }
});
