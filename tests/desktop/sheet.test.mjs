// The sheet editor in the real window: a formula typed into a sheet note is
// computed, and the note shows the same cells when the program starts again;
// a block copied with Ctrl+C and pasted with Ctrl+V has its formulas moved,
// so our own clipboard type goes through this web view.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appPids, focusAppWindow, makeDataHome, startApp, waitFor, waitForCloseGuard, xdotool } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { seedNote, withData } from './seed.mjs';

const shared = sharedDisplay();

function makeSheet(app) {
  return seedNote(app, 'sheet', 'Målinger');
}

async function openSheet(app, id) {
  await app.execute(`location.hash = '#/notes/${id}';`);
  await waitFor(() => app.execute('return document.querySelector("[data-cell=\\"A1\\"]") !== null;'), { what: 'the grid' });
}

const shown = (app, name) => app.execute(`return document.querySelector('[data-cell="${name}"]')?.textContent ?? null;`);

test('=2,5*4 typed into a sheet shows 10, and the cell is there after a new start', async () => {
  const dataHome = await makeDataHome();
  const first = await startApp(shared.display, { dataHome });
  let noteId;
  try {
    noteId = await makeSheet(first);
    assert.equal(typeof noteId, 'string', JSON.stringify(noteId));
    await openSheet(first, noteId);
    await waitForCloseGuard(first);
    await focusAppWindow(shared.display);
    await first.execute('document.querySelector("textarea[aria-label=\\"Regneark\\"]").focus();');
    await xdotool(shared.display, ['type', '--delay', '40', '=2,5*4']);
    await xdotool(shared.display, ['key', 'Return']);
    await waitFor(async () => (await shown(first, 'A1')) === '10', { what: 'the computed value' });
    await xdotool(shared.display, ['key', 'ctrl+q']);
    await waitFor(async () => (await appPids(dataHome)).length === 0, { what: 'the app to quit', timeout: 15000 });
  } finally {
    await first.stop();
  }

  const second = await startApp(shared.display, { dataHome });
  try {
    await openSheet(second, noteId);
    await waitFor(async () => (await shown(second, 'A1')) === '10', { what: 'the saved cell' });
    assert.equal(await second.execute('return document.querySelector(\'[data-cell="A1"]\').title;'), '=2,5*4');
  } finally {
    await second.stop({ removeData: true });
  }
});

test('a block copied with Ctrl+C and pasted with Ctrl+V elsewhere has its formulas moved', async () => {
  const dataHome = await makeDataHome();
  const app = await startApp(shared.display, { dataHome });
  try {
    const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasiet');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Matematik', 'mint', 'book');
      const id = await data.createNote(subject, null, 'sheet', 'Tabel');
      await data.saveNoteContent(id, JSON.stringify({ rows: [['3', '=A1*2'], ['4', '5']] }), '');
      return id;`);
    await openSheet(app, noteId);
    await waitFor(async () => (await shown(app, 'B1')) === '6', { what: 'the stored sheet' });
    await focusAppWindow(shared.display);
    await app.execute('document.querySelector("textarea[aria-label=\\"Regneark\\"]").focus();');
    await xdotool(shared.display, ['key', 'shift+Right', 'shift+Down', 'ctrl+c']);
    // The arrows move from the focus, B2, and collapse the selection: C3.
    await xdotool(shared.display, ['key', 'Down', 'Right', 'ctrl+v']);
    await waitFor(async () => (await shown(app, 'D3')) === '6', { what: 'the pasted formula' });
    assert.equal(await app.execute('return document.querySelector(\'[data-cell="D3"]\').title;'), '=C3*2');
    assert.equal(await app.execute('return document.querySelector(\'[aria-label="Markering"]\').textContent;'), 'C3:D4');
  } finally {
    await app.stop({ removeData: true });
  }
});
