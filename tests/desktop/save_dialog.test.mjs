// The save dialog itself: a note downloaded as Word opens the GTK save
// dialog titled "Gem som"; a path typed into it (through the X server's
// keyboard, as a student types) is where the file lands, with the requested
// extension added.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import { test } from 'node:test';

import { startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';

const execFileAsync = promisify(execFile);
const shared = sharedDisplay('tavrun-dialog-');

const xdotool = (...args) => execFileAsync('xdotool', args, { env: shared.display.env });

test('the save dialog writes where the student typed', async () => {
  const app = await startApp(shared.display);
  try {
    const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Dansk', 'sky', 'book');
      return data.createNote(subject, null, 'document', 'Analyse');`);
    await app.execute(`location.hash = '#/notes/${noteId}';`);
    await waitFor(() => app.execute('return document.querySelector(\'[aria-label="Flere handlinger"]\') !== null;'), { what: 'the note page' });
    await app.execute('document.querySelector(\'[aria-label="Flere handlinger"]\').click();');
    await waitFor(
      () => app.execute(`
        const item = [...document.querySelectorAll('[role=menuitem]')].find((el) => el.textContent.includes('Download som Word'));
        if (item) setTimeout(() => item.click(), 0);
        return Boolean(item);`),
      { what: 'the download entry' },
    );
    const { stdout: windows } = await waitFor(
      () => xdotool('search', '--name', '^Gem som$').then((found) => (found.stdout.trim() ? found : null), () => null),
      { what: 'the save dialog', timeout: 15000 },
    );
    const dialog = windows.trim().split('\n')[0];
    await xdotool('windowfocus', '--sync', dialog);
    const chosen = path.join(shared.scratch, 'Aflevering');
    await xdotool('key', '--window', dialog, 'ctrl+a');
    await xdotool('type', '--window', dialog, '--delay', '20', chosen);
    await xdotool('key', '--window', dialog, 'Return');
    const bytes = await waitFor(() => readFile(`${chosen}.docx`).catch(() => null), { what: 'the saved file', timeout: 15000 });
    assert.equal(bytes.subarray(0, 2).toString('latin1'), 'PK');
  } finally {
    await app.stop({ removeData: true });
  }
});
