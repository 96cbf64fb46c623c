// Files and folders dropped on the real window from another program, by the
// drag protocol's own messages (the test X server's pointer cannot drag): a
// file dropped on a subject's workspace is stored with its bytes (a list
// naming nothing local is refused and stores nothing), a folder opens the folder import into
// that subject, and a file dropped on a note's attachment list is attached.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';

import { startApp, TEST_TOOLS, waitFor, xdotool } from './harness.mjs';
import { pressButton } from './elements.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { seedNote, withData } from './seed.mjs';

const execFileAsync = promisify(execFile);
const shared = sharedDisplay('tavrun-file-drops-');

/** Drops the uri list on the middle of the page element, as a file manager would; answers the window's last status. */
async function dropOn(app, css, uris) {
  const { stdout: found } = await xdotool(shared.display, ['search', '--sync', '--onlyvisible', '--name', '^TAVRUN$']);
  const point = await app.execute(`const r = document.querySelector(arguments[0]).getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`, css);
  const { stdout } = await execFileAsync(
    path.join(TEST_TOOLS, 'xdnd_drop'),
    [found.trim().split('\n')[0], String(point[0]), String(point[1]), uris.map((uri) => `${uri}\r\n`).join('')],
    { env: shared.display.env, timeout: 20000 },
  );
  return stdout.trim();
}

const storedFiles = async (app) => {
  const folder = path.join(app.dataDir, 'attachments');
  const names = await readdir(folder).catch(() => []);
  return names.filter((name) => !name.startsWith('.'));
};

test('a file and then a folder dropped from another program on a subject', async () => {
  const pdf = Buffer.concat([Buffer.from('%PDF-1.4\n'), randomBytes(200_000)]);
  const file = path.join(shared.scratch, 'Noter om æbler.pdf');
  await writeFile(file, pdf);
  const folder = path.join(shared.scratch, 'Skole');
  await mkdir(path.join(folder, 'Uge 3'), { recursive: true });
  await writeFile(path.join(folder, 'Uge 3', 'digt.pdf'), pdf);

  const app = await startApp(shared.display);
  try {
    const subject = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      return data.createSubject(year, 'Dansk', 'mint', 'book');`);
    await app.execute(`location.hash = '#/subjects/' + arguments[0];`, subject);
    const card = '[data-testid=workspace-card]';
    await waitFor(() => app.execute(`return !!document.querySelector(arguments[0]);`, card), { what: 'the workspace' });

    // A list naming nothing here is left to the web view, which takes no link on the workspace.
    assert.equal(await dropOn(app, card, ['https://example.org/Noter.pdf', 'file://fileserver/srv/Noter.pdf']), 'refused');
    assert.equal(await dropOn(app, card, [pathToFileURL(file).href]), 'accepted');
    await waitFor(() => app.execute(`return document.querySelector(arguments[0]).textContent.includes('Noter om æbler.pdf');`, card), {
      what: 'the dropped file in the workspace',
      timeout: 15000,
    });
    const stored = await storedFiles(app);
    assert.equal(stored.length, 1, `only the local file is stored: ${stored.join(', ')}`);
    assert.ok((await readFile(path.join(app.dataDir, 'attachments', stored[0]))).equals(pdf), 'the stored file holds the original bytes');

    assert.equal(await dropOn(app, card, [pathToFileURL(folder).href]), 'accepted');
    await pressButton(app, 'Importér 1 fil');
    const result = await waitFor(
      () => app.execute(`return document.querySelector('[data-testid=import-result-text]')?.textContent ?? null;`),
      { what: 'the import result', timeout: 30000 },
    );
    assert.equal(result, 'Færdig: 1 fil er lagt ind.');
    assert.equal((await storedFiles(app)).length, 2);
  } finally {
    await app.stop({ removeData: true });
  }
});

test('a file dropped from another program on a note\'s attachment list is attached to the note', async () => {
  const txt = path.join(shared.scratch, 'Læseliste.txt');
  await writeFile(txt, 'Digte af Tove Ditlevsen');
  const app = await startApp(shared.display);
  try {
    const note = await seedNote(app, 'note', 'Digte');
    await app.execute(`location.hash = '#/notes/' + arguments[0];`, note);
    const list = 'section[aria-label="Vedhæftede filer"]';
    await waitFor(() => app.execute(`return !!document.querySelector(arguments[0]);`, list), { what: 'the attachment list', timeout: 15000 });
    assert.equal(await dropOn(app, list, [pathToFileURL(txt).href]), 'accepted');
    const rows = await waitFor(
      () => withData(app, `return (await data.listAttachments('note', args[0])).map((row) => row.file_name);`, note).then((names) => (names.length ? names : null)),
      { what: 'the attached file', timeout: 15000 },
    );
    assert.deepEqual(rows, ['Læseliste.txt']);
  } finally {
    await app.stop({ removeData: true });
  }
});
