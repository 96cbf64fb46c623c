// The search palette in the browser preview: Ctrl+K opens it focused with its
// intro; typing searches once after the pause; no results; the keys move the
// selection, Enter opens the result and Escape closes, Tab stays in the
// field; a file owned by an assignment opens the assignment's material tab
// with the file's viewer above.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser, waitUntilEqual } from './harness.mjs';

const INTRO = 'Søger på tværs af noter, opgaver, begreber og indholdet i dine PDF-, Word- og PowerPoint-filer — helt offline.';

/** Ten notes "Ion 101" … "Ion 110" and one "Matematik", through the page's own data layer; answers their ids by title. */
function seed(page) {
  return page.evaluate(async () => {
    const data = await window.__TAVRUN_AUTOMATION__.loadData();
    const educationId = await data.createEducation('STX');
    const yearId = await data.createYear(educationId, '1.G');
    await data.setActiveYear(yearId);
    const subjectId = await data.createSubject(yearId, 'Kemi', 'mint', 'lab');
    const ids = {};
    for (const title of ['Matematik', ...Array.from({ length: 10 }, (_, i) => `Ion ${101 + i}`)]) {
      ids[title] = await data.createNote(subjectId, null, 'note', title);
    }
    return ids;
  });
}

/** Opens the palette with Ctrl+K and waits until its field has the focus. */
async function openPalette(page) {
  await page.keyboard.press('Control+k');
  await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Søg i alt');
  return page.getByRole('dialog', { name: 'Søg i alt' });
}

const searches = (page) => page.evaluate(() => performance.getEntriesByName('tavrun:search', 'measure').length);

describeInBrowser('search palette', (app) => {
  it('opens with Ctrl+K, focused, with the intro text; Escape closes it', async () => {
    const page = await app.open();
    await page.keyboard.press('Control+k');
    const palette = page.getByRole('dialog', { name: 'Søg i alt' });
    await palette.getByText(INTRO).waitFor();
    const input = palette.getByRole('textbox', { name: 'Søg i alt' });
    await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Søg i alt');
    assert.equal(await input.getAttribute('placeholder'), 'Søg i noter, opgaver, filer og begreber…');
    await page.keyboard.press('Escape');
    await palette.waitFor({ state: 'detached' });
  });

  it('keeps Tab and Shift+Tab in its field, away from the page behind it', async () => {
    const page = await app.open();
    await openPalette(page);
    for (const key of ['Tab', 'Shift+Tab', 'Tab']) {
      await page.keyboard.press(key);
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Søg i alt', key);
    }
  });

  it('searches once for a word typed at 50 ms a key, and says when nothing is found', async () => {
    const page = await app.open();
    await seed(page);
    const palette = await openPalette(page);
    const before = await searches(page);
    await page.keyboard.type('matem', { delay: 50 });
    await palette.getByRole('option').filter({ hasText: 'Matematik' }).waitFor();
    await page.waitForTimeout(300);
    assert.equal((await searches(page)) - before, 1);

    await page.getByRole('textbox', { name: 'Søg i alt' }).fill('xyzq');
    await palette.getByText('Ingen resultater for “xyzq”.').waitFor();
  });

  it('keeps the selection on the tenth of ten results after eleven presses of ↓, and Enter opens it', async () => {
    const page = await app.open();
    const ids = await seed(page);
    const palette = await openPalette(page);
    await page.keyboard.type('ion');
    await waitUntilEqual(() => palette.getByRole('option').count(), 10, 'The results');
    const titles = await palette.locator('.palette-row-title').allInnerTexts();
    for (let i = 0; i < 11; i++) await page.keyboard.press('ArrowDown');
    const selected = palette.getByRole('option', { selected: true });
    assert.equal(await selected.locator('.palette-row-title').innerText(), titles[9]);
    await page.keyboard.press('Enter');
    await palette.waitFor({ state: 'detached' });
    await page.waitForFunction((hash) => location.hash === hash, `#/notes/${ids[titles[9]]}`);
  });

  it('opens a file of an assignment on the material tab with its viewer above', async () => {
    const page = await app.open();
    const assignmentId = await page.evaluate(async () => {
      const data = await window.__TAVRUN_AUTOMATION__.loadData();
      const educationId = await data.createEducation('STX');
      const yearId = await data.createYear(educationId, '1.G');
      await data.setActiveYear(yearId);
      const subjectId = await data.createSubject(yearId, 'Kemi', 'mint', 'lab');
      const id = await data.createAssignment({ subjectId, title: 'Rapport' });
      const file = new File(['Spektroskopi måler lys.'], 'kilder.txt', { type: 'text/plain' });
      const row = await data.addAttachment('assignment', id, file);
      await data.saveAttachmentText(row.id, 'Spektroskopi måler lys.', 'ok');
      return id;
    });
    const palette = await openPalette(page);
    await page.keyboard.type('spektroskopi');
    await palette.getByRole('option').filter({ hasText: 'kilder.txt' }).waitFor();
    await page.keyboard.press('Enter');
    await page.waitForFunction((hash) => location.hash === hash, `#/assignments/${assignmentId}?tab=material`);
    await page.getByRole('dialog', { name: 'kilder.txt' }).waitFor();
  });
});
