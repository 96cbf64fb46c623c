// The search palette in the real window, over the host's SQLite: Ctrl+K and
// typing find a note by its text, a content save made afterwards is found by
// the next search, and Enter opens the note.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { focusAppWindow, startApp, waitFor, xdotool } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';

const shared = sharedDisplay();

const rowTitles = (app) =>
  app.execute('return [...document.querySelectorAll(".palette-row-title")].map((title) => title.textContent);');

test('the palette finds a note by its text, sees a later save, and opens the note', async () => {
  const app = await startApp(shared.display);
  try {
    const noteId = await withData(
      app,
      `const education = await data.createEducation('STX');
      const year = await data.createYear(education, '1.G');
      await data.setActiveYear(year);
      const subject = await data.createSubject(year, 'Biologi', 'mint', 'bio');
      const id = await data.createNote(subject, null, 'note', 'Planter');
      await data.saveNoteContent(id, '{}', 'Fotosyntesen omdanner lys til sukker.');
      return id;`,
    );
    await focusAppWindow(shared.display);
    await xdotool(shared.display, ['key', 'ctrl+k']);
    await waitFor(() => app.execute('return document.activeElement?.getAttribute("aria-label") === "Søg i alt";'), {
      what: 'the palette field',
    });
    await xdotool(shared.display, ['type', '--delay', '40', 'fotosyn']);
    await waitFor(async () => JSON.stringify(await rowTitles(app)) === '["Planter"]', { what: 'the result' });
    assert.equal(await app.execute('return document.querySelector(".palette-row-snippet mark")?.textContent;'), 'Fotosyntesen');

    // A content save is picked up without rebuilding everything, through the host's own SQLite.
    await withData(app, `await data.saveNoteContent(${JSON.stringify(noteId)}, '{}', 'Klorofyl er grønt.');`);
    await xdotool(shared.display, ['key', 'ctrl+a', 'BackSpace']);
    await xdotool(shared.display, ['type', '--delay', '40', 'klorofyl']);
    await waitFor(async () => JSON.stringify(await rowTitles(app)) === '["Planter"]', { what: 'the saved text' });
    assert.equal(await app.execute('return document.querySelector(".palette-row-snippet mark")?.textContent;'), 'Klorofyl');

    await xdotool(shared.display, ['key', 'Return']);
    await waitFor(async () => (await app.execute('return location.hash;')) === `#/notes/${noteId}`, { what: 'the note' });
    assert.equal(await app.execute('return document.querySelector(".palette-panel") === null;'), true);
  } finally {
    await app.stop({ removeData: true });
  }
});
