// The folder import in the real window: a folder made here, chosen through
// the host's folder dialog (its test-only answer), becomes subjects, notes
// and files; the stored files hold the originals' bytes, the originals are
// left as they were (bytes and times), and a link to the data folder or out
// of the folder is listed as left out, never followed; a zip file chosen in
// the web view's own file chooser is imported from its pieces.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { mkdir, readdir, readFile, stat, symlink, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { strToU8, zipSync } from 'fflate';

import { IDENTIFIER, makeDataHome, startApp, waitFor } from './harness.mjs';
import { pressButton } from './elements.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';

const shared = sharedDisplay('tavrun-folder-import-');

const hash = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The folder's own files (links are not entered), each with its hash and time.
async function snapshot(folder, seen = {}, prefix = '') {
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) await snapshot(file, seen, `${prefix}${entry.name}/`);
    else if (entry.isFile()) seen[prefix + entry.name] = { hash: hash(await readFile(file)), mtime: (await stat(file)).mtimeMs };
  }
  return seen;
}


/** A school year to import into, and the import dialog open on the subjects page. */
async function openImportDialog(app) {
  await withData(app, `
    const education = await data.createEducation('Gymnasium');
    await data.createYear(education, '1.g');`);
  await app.execute(`location.hash = '#/subjects';`);
  await pressButton(app, 'Importér mapper');
}

test('a folder chosen in the host dialog becomes subjects, notes and files with the original bytes, originals untouched', async () => {
  const dataHome = await makeDataHome();
  const skole = path.join(shared.scratch, 'Skole');
  await mkdir(path.join(skole, 'Dansk'), { recursive: true });
  await mkdir(path.join(skole, 'Matematik'), { recursive: true });
  const pdf = Buffer.concat([Buffer.from('%PDF-1.4\n'), randomBytes(400_000)]);
  const png = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), randomBytes(2_000)]);
  await writeFile(path.join(skole, 'Dansk', 'Noter.txt'), 'Første linje\nAnden linje');
  await writeFile(path.join(skole, 'Dansk', 'Digt.pdf'), pdf);
  await writeFile(path.join(skole, 'Matematik', 'tegning.png'), png);
  await writeFile(path.join(shared.scratch, 'hemmelig.txt'), 'ikke til importen');
  await symlink(path.join(dataHome, IDENTIFIER), path.join(skole, 'Dansk', 'til-data'));
  await symlink(path.join(shared.scratch, 'hemmelig.txt'), path.join(skole, 'Matematik', 'genvej.txt'));
  const before = await snapshot(skole);
  assert.deepEqual(Object.keys(before).sort(), ['Dansk/Digt.pdf', 'Dansk/Noter.txt', 'Matematik/tegning.png']);

  const app = await startApp(shared.display, { dataHome, args: [`--test-open-folder=${skole}`] });
  try {
    await openImportDialog(app);
    await pressButton(app, 'Vælg mappe');
    await waitFor(() => app.execute(`return document.body.textContent.includes('Hver mappe inde i den er et fag');`), {
      what: 'the preview',
      timeout: 15000,
    });
    await app.execute(`[...document.querySelectorAll('label.import-mode')][1].querySelector('input').click();`);
    await pressButton(app, 'Importér 5 filer');
    const result = await waitFor(
      () => app.execute(`return document.querySelector('[data-testid=import-result-text]')?.textContent ?? null;`),
      { what: 'the result', timeout: 30000 },
    );
    assert.equal(result, 'Færdig: 1 dokument og 2 filer er lagt ind.');
    const problems = await app.execute(`return [...document.querySelectorAll('[data-testid=import-problems] li')].map((li) => li.textContent);`);
    assert.deepEqual(problems, [
      'Dansk/til-data: er en genvej til et andet sted og er ikke taget med.',
      'Matematik/genvej.txt: er en genvej til et andet sted og er ikke taget med.',
    ]);

    await pressButton(app, 'Se mine noter');
    const sidebar = await waitFor(
      () => app.execute(`const names = [...document.querySelectorAll('.sidebar-subject')].map((a) => a.textContent.trim());
        return names.length === 2 ? names : null;`),
      { what: 'the two subjects in the sidebar', timeout: 15000 },
    );
    assert.deepEqual(sidebar, ['Dansk', 'Matematik']);
    await app.execute(`[...document.querySelectorAll('.sidebar-subject')].find((a) => a.textContent.trim() === 'Dansk').click();`);
    await waitFor(
      () => app.execute(`const t = document.querySelector('[data-testid=workspace-card]')?.textContent ?? '';
        return t.includes('Noter') && t.includes('Digt.pdf');`),
      { what: 'the note and the file in the workspace', timeout: 15000 },
    );

    const storedFolder = path.join(app.dataDir, 'attachments');
    const stored = (await readdir(storedFolder)).filter((name) => !name.startsWith('.'));
    assert.equal(stored.length, 2, stored.join(', '));
    const byName = Object.fromEntries(await Promise.all(stored.map(async (name) => [name.replace(/^[0-9a-f-]{36}-/, ''), await readFile(path.join(storedFolder, name))])));
    assert.ok(byName['Digt.pdf'].equals(pdf), 'the stored PDF holds the original bytes');
    assert.ok(byName['tegning.png'].equals(png), 'the stored picture holds the original bytes');
    assert.deepEqual(await snapshot(skole), before, 'the originals are unchanged');
  } finally {
    await app.stop({ removeData: true });
  }
});

test('a zip file chosen in the window is read in pieces and imported as one subject', async () => {
  const zip = path.join(shared.scratch, 'Fysik.zip');
  const pdf = Buffer.concat([Buffer.from('%PDF-1.4\n'), randomBytes(100_000)]);
  await writeFile(zip, zipSync({ 'Fysik/Ohm.txt': strToU8('U = R · I'), 'Fysik/Forsøg/rapport.pdf': pdf, '__MACOSX/._Ohm.txt': strToU8('x') }));
  const app = await startApp(shared.display);
  try {
    await openImportDialog(app);
    const input = await waitFor(() => app.session.findElement('[data-testid=import-zip-input]').catch(() => null), { what: 'the zip input' });
    await app.session.sendKeys(input, zip);
    await waitFor(() => app.execute(`return document.querySelector('[role=dialog] input[maxlength]')?.value === 'Fysik';`), { what: 'the preview', timeout: 15000 });
    await pressButton(app, 'Importér 2 filer');
    const result = await waitFor(
      () => app.execute(`return document.querySelector('[data-testid=import-result-text]')?.textContent ?? null;`),
      { what: 'the result', timeout: 30000 },
    );
    assert.equal(result, 'Færdig: 1 dokument og 1 fil er lagt ind.');
    const storedFolder = path.join(app.dataDir, 'attachments');
    const [stored] = (await readdir(storedFolder)).filter((name) => !name.startsWith('.'));
    assert.ok((await readFile(path.join(storedFolder, stored))).equals(pdf), 'the stored PDF holds the entry\'s bytes');
  } finally {
    await app.stop({ removeData: true });
  }
});
