// The first-start guide in the real window: a brand-new data folder opens on
// it; clicking and typing through its four steps sets up the education, the
// year and two subjects, and the home page then shows the subjects.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { clickText, elementWithText } from './elements.mjs';
import { startApp, waitFor } from './harness.mjs';
import { withData } from './seed.mjs';
import { sharedDisplay } from './shared_app.mjs';

const shared = sharedDisplay();

const GUIDE = '[role=dialog][aria-label="Guide"]';
const shows = (app, text) =>
  app.execute('return document.querySelector(arguments[0])?.innerText.includes(arguments[1]) ?? false;', GUIDE, text);

async function typeInto(app, placeholder, text) {
  const field = await elementWithText(app, `${GUIDE} input[placeholder="${placeholder}"]`);
  await app.session.sendKeys(field, text);
}

test('the first start shows the guide; its four steps set up the year and subjects the home page then shows', async () => {
  const app = await startApp(shared.display, { firstStart: true });
  try {
    await waitFor(() => shows(app, 'Velkommen!'), { what: 'the guide' });
    await clickText(app, `${GUIDE} button`, 'Kom i gang');

    await typeInto(app, 'Fx STX, 9. klasse eller Jura', 'HF');
    await typeInto(app, 'Fx 1.g, 2026/27 eller 1. semester', '1. hf');
    await clickText(app, `${GUIDE} button`, 'Næste');

    await waitFor(() => shows(app, 'Hvilke fag har du?'), { what: 'the subject step' });
    await clickText(app, `${GUIDE} button`, '+ Dansk');
    await typeInto(app, 'Navn på fag', 'Biologi');
    await clickText(app, `${GUIDE} button`, 'Tilføj');
    await waitFor(async () => (await shows(app, 'Biologi')) && !(await shows(app, '+ Dansk')), { what: 'both subjects in the step' });
    await clickText(app, `${GUIDE} button`, 'Næste');

    await waitFor(() => shows(app, 'Du er klar!'), { what: 'the last step' });
    assert.equal(await shows(app, 'Tryk Ctrl+K'), true);
    await clickText(app, `${GUIDE} button`, 'Gå til TAVRUN');

    await waitFor(async () => !(await app.execute('return !!document.querySelector(arguments[0]);', GUIDE)), { what: 'the guide to close' });
    await waitFor(
      () => app.execute('const main = document.querySelector("main")?.innerText ?? ""; return main.includes("Dansk") && main.includes("Biologi");'),
      { what: 'the subjects on the home page' },
    );
    assert.equal(await withData(app, "return data.getSetting('guide');"), 'done');
  } finally {
    await app.stop({ removeData: true });
  }
});
