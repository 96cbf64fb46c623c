// A new student's first start in the desktop window: the welcome card, the
// first education with a first year, the full home page; then a restart
// finds the same home page, read back from the real database file.
import assert from 'node:assert/strict';
import { stat } from 'node:fs/promises';
import path from 'node:path';
import { after, describe, test } from 'node:test';

import { startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';

const WELCOMED = 'Velkommen til dit studieunivers.';
const WORKING = 'Du arbejder i STX · 1.G. Hvad vil du arbejde på i dag?';

const shared = sharedDisplay();

/** The home page's line under the greeting, once it is drawn. */
function homeSubtitle(app) {
  return app.execute("return document.querySelector('.home-header .page-subtitle')?.textContent ?? null;");
}

async function typeInto(app, css, text) {
  const element = await waitFor(() => app.session.findElement(css), { what: css });
  await app.session.sendKeys(element, text);
}

async function clickOn(app, css) {
  const element = await waitFor(() => app.session.findElement(css), { what: css });
  await app.session.click(element);
}

describe('first start in the desktop window', () => {
  let app;
  let dataHome;
  after(async () => {
    await app?.stop({ removeData: true });
  });

  test('creates the first education with a first year from the welcome card', async () => {
    app = await startApp(shared.display);
    dataHome = app.dataHome;
    await waitFor(async () => (await homeSubtitle(app)) === WELCOMED, { what: 'the welcome card', timeout: 20000 });

    await clickOn(app, '.welcome-card .btn-primary');
    await typeInto(app, 'input[placeholder^="Fx STX"]', 'STX');
    await typeInto(app, 'input[placeholder^="Fx 1.G"]', '1.G');
    await clickOn(app, 'button[type="submit"][form="new-education"]');

    await waitFor(async () => (await homeSubtitle(app)) === WORKING, { what: 'the full home page' });
    const sections = await app.execute(
      "return Array.from(document.querySelectorAll('.home .section-title'), (h) => h.textContent);",
    );
    assert.deepEqual(sections, ['Dine fag i 1.G', 'Aktive opgaver', 'Senest åbnet']);
    const file = await app.screenshot('pages-first-start');
    assert.ok((await stat(file)).size > 1000, file);
    console.log(`screenshot: ${file}`);
    assert.ok((await stat(path.join(app.dataDir, 'tavrun.db'))).size > 0);
  });

  test('finds the same education and year after a restart', async () => {
    await app.stop();
    app = await startApp(shared.display, { dataHome });
    await waitFor(async () => (await homeSubtitle(app)) === WORKING, { what: 'the home page after restart', timeout: 20000 });
  });
});
