// The note editor in the real window: text typed into a note and a quit with
// Ctrl+Q straight after it are in the note when the program starts again.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { focusAppWindow, makeDataHome, quitWithCtrlQ, startApp, waitFor, waitForCloseGuard, xdotool } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { seedNote } from './seed.mjs';

const shared = sharedDisplay();

/** A note in a fresh subject, made through the data layer; answers its id. */
function makeNote(app) {
  return seedNote(app, 'note', 'Digte');
}

async function openNote(app, id) {
  await app.execute(`location.hash = '#/notes/${id}';`);
  await waitFor(() => app.execute('return document.querySelector(".ProseMirror") !== null;'), { what: 'the editor' });
}

const editorText = (app) => app.execute('return document.querySelector(".ProseMirror").innerText.trim();');

test('text typed and quit at once with Ctrl+Q is there after a new start', async () => {
  const dataHome = await makeDataHome();
  const first = await startApp(shared.display, { dataHome });
  let noteId;
  try {
    noteId = await makeNote(first);
    assert.equal(typeof noteId, 'string', JSON.stringify(noteId));
    await openNote(first, noteId);
    await waitForCloseGuard(first);
    await focusAppWindow(shared.display);
    await first.execute('document.querySelector(".ProseMirror").focus();');
    await xdotool(shared.display, ['type', '--delay', '30', 'Sol over havet']);
    await waitFor(async () => (await editorText(first)) === 'Sol over havet', { what: 'the typed text' });
    await quitWithCtrlQ(shared.display, first);
  } finally {
    await first.stop();
  }

  const second = await startApp(shared.display, { dataHome });
  try {
    await openNote(second, noteId);
    await waitFor(async () => (await editorText(second)) === 'Sol over havet', { what: 'the saved text' });
  } finally {
    await second.stop({ removeData: true });
  }
});
