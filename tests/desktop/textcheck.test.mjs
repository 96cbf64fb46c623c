// The text check in the real window: the spelling worker starts under the
// window's content security policy, loads the dictionary from our own
// assets and finds a misspelt word in a note.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';

const shared = sharedDisplay();

const CONTENT = JSON.stringify({
  type: 'doc',
  content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Det er en stavefjel.' }] }],
});

test('the dictionary loads from our own assets and a misspelt word is found', async () => {
  const app = await startApp(shared.display);
  try {
    const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasiet');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Dansk', 'mint', 'book');
      const id = await data.createNote(subject, null, 'note', 'Stil');
      await data.saveNoteContent(id, ${JSON.stringify(CONTENT)}, 'Det er en stavefjel.');
      return id;`);
    assert.equal(typeof noteId, 'string', JSON.stringify(noteId));
    await app.execute(`localStorage.setItem('tavrun.tjek', '1'); location.hash = '#/notes/${noteId}';`);
    const footer = () => app.execute('return document.querySelector(".check-panel-footer")?.textContent ?? null;');
    await waitFor(async () => (await footer()) !== null && (await footer()) !== 'Indlæser ordlisten…', {
      what: 'the dictionary to load',
      timeout: 30000,
    });
    assert.equal(await footer(), 'Kører kun på din computer. Fanger ikke alle fejl.');
    const found = () => app.execute('return [...document.querySelectorAll(".check-finding mark")].map((m) => m.textContent);');
    await waitFor(async () => JSON.stringify(await found()) === '["stavefjel"]', { what: 'the misspelt word', timeout: 10000 });
  } finally {
    await app.stop({ removeData: true });
  }
});
