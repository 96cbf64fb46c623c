// The search palette in the real window, over the host's SQLite: Ctrl+K and
// typing find a note by its text, a content save made afterwards is found by
// the next search, and Enter opens the note; with the pointer resting over the
// list while the keys scroll it, the keys keep the selection.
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

test('with the pointer resting over the list, the keys choose the result until the pointer moves', async () => {
  const app = await startApp(shared.display);
  try {
    const ids = await withData(
      app,
      `const education = await data.createEducation('STX');
      const year = await data.createYear(education, '1.G');
      await data.setActiveYear(year);
      const subject = await data.createSubject(year, 'Matematik', 'sky', 'calculator');
      const made = {};
      for (let i = 1; i <= 10; i++) made['Funktioner del ' + i] = await data.createNote(subject, null, 'note', 'Funktioner del ' + i);
      return made;`,
    );
    await focusAppWindow(shared.display);
    const rect = await app.windowRect();
    await xdotool(shared.display, ['mousemove', String(Math.round(rect.x + rect.width / 2)), String(Math.round(rect.y + rect.height / 2))]);
    await xdotool(shared.display, ['key', 'ctrl+k']);
    await waitFor(() => app.execute('return document.activeElement?.getAttribute("aria-label") === "Søg i alt";'), {
      what: 'the palette field',
    });
    await xdotool(shared.display, ['type', '--delay', '40', 'funktioner']);
    await waitFor(async () => (await rowTitles(app)).length === 10, { what: 'ten results' });
    const titles = await rowTitles(app);
    const selected = () => app.execute('return document.querySelector(".palette-row.is-selected .palette-row-title")?.textContent;');
    for (let i = 1; i <= 9; i++) {
      await xdotool(shared.display, ['key', 'Down']);
      await waitFor(async () => (await selected()) === titles[i], { what: `the selection after ${i} presses` });
    }
    // The scroll's own pointer events have been and gone once two frames are drawn and the list is still.
    await app.executeAsync(
      `const done = arguments[arguments.length - 1];
      setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(done)), 300);`,
    );
    assert.equal(await selected(), titles[9]);
    await xdotool(shared.display, ['key', 'Return']);
    await waitFor(async () => (await app.execute('return location.hash;')) === `#/notes/${ids[titles[9]]}`, {
      what: 'the tenth note',
    });
  } finally {
    await app.stop({ removeData: true });
  }
});
