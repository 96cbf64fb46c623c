// A full backup and its restore as a student goes through them: a note
// "Alfa" with a picture is saved to a backup file, then "Beta" is added and
// the picture deleted; restoring the file starts the app again by itself
// over "Alfa" with the picture's bytes back, and the replaced database is
// kept as a "Før gendannelse" snapshot holding "Beta". The backup section is
// not on any page yet, so the page's own backup wrappers are driven through
// the automation hooks; the file dialogs answer through --test-save-as and
// --test-open. A restore also starts the app again when its program file
// was replaced while it ran, as an upgrade or a new build does.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { copyFile, readdir, readFile, rename, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { appPids, BINARY, sqlite, startApp, waitFor } from './harness.mjs';
import { withData } from './seed.mjs';
import { sharedDisplay } from './shared_app.mjs';

const noteTitles = (file) => sqlite(file, 'SELECT group_concat(title, \'|\') FROM (SELECT title FROM note ORDER BY title)');
const storedFiles = async (folder) => (await readdir(folder).catch(() => [])).filter((name) => !name.startsWith('.'));

const shared = sharedDisplay('tavrun-roundtrip-');

// Waits for `file` to hold only the note "Alfa", as the restored start has
// it; on a timeout, with what the app logged (a restart that failed says why).
const restoredTitles = (app, file) => waitFor(async () => {
  try {
    return (await noteTitles(file)) === 'Alfa';
  } catch {
    return false;
  }
}, { what: 'the restored database', timeout: 30000 }).catch((error) => {
  const said = app.driverLog().split('\n').filter((line) => line.startsWith('TAVRUN')).join(' | ');
  throw new Error(`${error.message}${said ? `; the app said: ${said}` : ''}`);
});

test('a full backup restored from its file brings back the note and its picture, keeping the replaced data', async () => {
  const picture = path.join(shared.scratch, 'Celle.png');
  const bytes = Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), randomBytes(40_000), Buffer.from([0, 255])]);
  await writeFile(picture, bytes);
  const backupFile = path.join(shared.scratch, 'tavrun-backup.tavrun');

  let app = await startApp(shared.display, { args: [`--test-save-as=${backupFile}`, `--test-open=${backupFile}`] });
  const { dataHome, dataDir } = app;
  const dbFile = path.join(dataDir, 'tavrun.db');
  const attachments = path.join(dataDir, 'attachments');
  try {
    const ids = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Biologi', 'sky', 'book');
      return { subject, note: await data.createNote(subject, null, 'note', 'Alfa') };`);
    await app.execute(`location.hash = '#/notes/${ids.note}';`);
    await waitFor(() => app.execute('return document.querySelector("[data-testid=attachment-input]") !== null;'), {
      what: 'the note page with its file list',
    });
    await app.session.sendKeys(await app.session.findElement('[data-testid=attachment-input]'), picture);
    await waitFor(
      () => app.execute(`return [...document.querySelectorAll('.attachment-name')].map((b) => b.textContent).join('|');`)
        .then((names) => names === 'Celle.png'),
      { what: 'the chip of the picture', timeout: 15000 },
    );
    const [stored] = await storedFiles(attachments);
    assert.ok(stored, 'the picture is stored');

    const saved = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      window.__TAVRUN_AUTOMATION__.loadBackup().then((backup) => backup.exportBackupFile())
        .then((dest) => done({ dest }), (error) => done({ error: String(error) }));`);
    assert.deepEqual(saved, { dest: backupFile });
    assert.ok((await stat(backupFile)).size > bytes.length, 'the backup file holds the picture');

    await withData(app, `
      await data.createNote('${ids.subject}', null, 'note', 'Beta');
      for (const row of await data.listAttachments('note', '${ids.note}')) await data.deleteAttachment(row.id);`);
    assert.equal(await noteTitles(dbFile), 'Alfa|Beta');
    assert.deepEqual(await storedFiles(attachments), []);
    await app.screenshot('backup-roundtrip-before-restore');

    const before = await appPids(dataHome);
    assert.equal(before.length, 1);
    // The restore starts the restart, so the script returns before it happens.
    await app.execute(`
      setTimeout(async () => {
        const [backup, data] = await Promise.all([window.__TAVRUN_AUTOMATION__.loadBackup(), window.__TAVRUN_AUTOMATION__.loadData()]);
        backup.restoreFromFile(data.SCHEMA_VERSION);
      }, 50);`);

    await restoredTitles(app, dbFile);
    await waitFor(async () => (await appPids(dataHome)).length === 1, { what: 'the restarted app' });
    assert.deepEqual(await appPids(dataHome), before, 'started again in place, as the same process');
    assert.deepEqual(await storedFiles(attachments), [stored]);
    assert.ok((await readFile(path.join(attachments, stored))).equals(bytes), 'the picture\'s bytes are back');

    const kept = (await readdir(path.join(dataDir, 'backups'))).find((name) => name.endsWith('-pre-restore.db'));
    assert.ok(kept, 'a pre-restore snapshot is kept');
    assert.equal(await noteTitles(path.join(dataDir, 'backups', kept)), 'Alfa|Beta');
    await app.screenshot('backup-roundtrip-after-restart');

    // The restarted window is a new page the driver's session cannot follow:
    // quit it as the system would, and look at the next start's home page.
    for (const pid of await appPids(dataHome)) process.kill(pid, 'SIGTERM');
    await app.stop();
    app = await startApp(shared.display, { dataHome });
    const home = await waitFor(async () => {
      const text = await app.execute('return document.body.textContent;');
      return text.includes('Nye noter') && text.includes('Alfa') ? text : null;
    }, { what: 'the restored note on the home page', timeout: 20000 });
    assert.doesNotMatch(home, /Beta/);
    await withData(app, `
      const [row] = await data.listAttachments('note', '${ids.note}');
      if (row?.file_name !== 'Celle.png') throw new Error('the picture is not on the note: ' + JSON.stringify(row));`);
    const listed = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      window.__TAVRUN_AUTOMATION__.loadBackup()
        .then(async (backup) => (await backup.listSnapshots()).map((entry) => [entry.name, backup.snapshotLabel(entry.reason)]))
        .then(done, (error) => done(String(error)));`);
    assert.ok(listed.some(([name, label]) => name === kept && label === 'Før gendannelse'), JSON.stringify(listed));
  } finally {
    for (const pid of await appPids(dataHome)) process.kill(pid, 'SIGTERM');
    await app.stop({ removeData: true });
  }
});

test('a restore starts the app again by itself after its program file was replaced', async () => {
  const program = path.join(shared.scratch, 'tavrun');
  await copyFile(BINARY, program);
  const app = await startApp(shared.display, { binary: program });
  const { dataHome, dataDir } = app;
  const dbFile = path.join(dataDir, 'tavrun.db');
  try {
    const snapshot = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Biologi', 'sky', 'book');
      await data.createNote(subject, null, 'note', 'Alfa');
      const entry = await (await window.__TAVRUN_AUTOMATION__.loadBackup()).snapshotNow();
      await data.createNote(subject, null, 'note', 'Beta');
      return entry.name;`);
    assert.equal(await noteTitles(dbFile), 'Alfa|Beta');
    // A new file takes the old one's name, as an upgrade's package does.
    await copyFile(BINARY, `${program}.new`);
    await rename(`${program}.new`, program);

    const before = await appPids(dataHome);
    assert.equal(before.length, 1);
    await app.execute(`
      setTimeout(async () => {
        const [backup, data] = await Promise.all([window.__TAVRUN_AUTOMATION__.loadBackup(), window.__TAVRUN_AUTOMATION__.loadData()]);
        backup.restoreSnapshot(${JSON.stringify(snapshot)}, data.SCHEMA_VERSION);
      }, 50);`);
    await restoredTitles(app, dbFile);
    await waitFor(async () => (await appPids(dataHome)).length === 1, { what: 'the restarted app' });
    assert.deepEqual(await appPids(dataHome), before, 'started again in place, as the same process');
  } finally {
    for (const pid of await appPids(dataHome)) process.kill(pid, 'SIGTERM');
    await app.stop({ removeData: true });
  }
});
