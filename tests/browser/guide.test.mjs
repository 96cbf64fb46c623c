// The first-start guide in the preview. Groups: a brand-new database meets
// the guide over the home page and keeps "show" at once; the education and
// year typed in step 1 reach the sidebar and the switcher without a reload;
// a double press on a suggestion makes one subject; skipping leaves the home
// page usable.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser, switcherText, waitForSwitcher, waitUntilEqual } from './harness.mjs';
import { data } from './seed.mjs';

const guide = (page) => page.getByRole('dialog', { name: 'Guide' });

describeInBrowser('first-start guide', (app) => {
  it('covers the home page on a brand-new database with "Velkommen!", and "show" is stored at once', async () => {
    const page = await app.open('', { firstStart: true });
    await guide(page).getByRole('heading', { name: 'Velkommen!' }).waitFor();
    await waitUntilEqual(() => data(page, 'getSetting', 'guide'), 'show', 'the stored guide setting');
    // The home page is drawn underneath, and the guide takes the whole window.
    await page.locator('.welcome-card').waitFor();
    const covered = await page.evaluate(() =>
      [[5, 5], [innerWidth / 2, innerHeight / 2], [innerWidth - 5, innerHeight - 5]].every(([x, y]) =>
        document.elementFromPoint(x, y)?.closest('[aria-label="Guide"]')),
    );
    assert.equal(covered, true);
    // Closed during the guide, it is there again on the next start.
    await page.reload();
    await guide(page).getByRole('heading', { name: 'Velkommen!' }).waitFor();
  });

  it('step 1 makes the education and the year, and the sidebar and switcher show them; a double "+ Dansk" makes one subject', async () => {
    const page = await app.open('', { firstStart: true });
    await guide(page).getByRole('button', { name: 'Kom i gang' }).click();
    await guide(page).getByPlaceholder('Fx STX, 9. klasse eller Jura').fill('STX');
    await guide(page).getByPlaceholder('Fx 1.g, 2026/27 eller 1. semester').fill('1.g');
    await guide(page).getByRole('button', { name: 'Næste' }).click();
    await guide(page).getByRole('heading', { name: 'Hvilke fag har du?' }).waitFor();
    await waitForSwitcher(page, 'ST STX 1.g');
    const context = await data(page, 'getActiveContext');
    assert.deepEqual([context.education.name, context.year.name], ['STX', '1.g']);

    const suggestion = guide(page).getByRole('button', { name: '+ Dansk' });
    await suggestion.waitFor();
    await suggestion.evaluate(async (button) => {
      button.click();
      await new Promise((resolve) => setTimeout(resolve, 10));
      button.click();
    });
    await guide(page).getByRole('list', { name: 'Dine fag' }).getByText('Dansk').waitFor();
    await page.locator('#sidebar-subjects').getByText('Dansk').waitFor();
    await page.waitForTimeout(200);
    const subjects = await data(page, 'listSubjectsForYear', context.year.id);
    assert.deepEqual(subjects.map(({ name, color, icon }) => [name, color, icon]), [['Dansk', 'sky', 'book']]);
    assert.equal(await guide(page).getByRole('button', { name: '+ Dansk' }).count(), 0);

    // The folder import opens above the guide and takes the clicks.
    await guide(page).getByRole('button', { name: 'Importér mapper' }).click();
    const importing = page.getByRole('dialog', { name: 'Importér dine noter' });
    await importing.waitFor();
    assert.equal(await page.evaluate(() => !!document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.closest('.modal-backdrop')), true);
    await importing.getByRole('button', { name: 'Luk' }).click();
    await importing.waitFor({ state: 'detached' });

    await guide(page).getByRole('button', { name: 'Næste' }).click();
    await guide(page).getByText('Tryk Ctrl+K for at finde noget i dine noter og filer, også tekst i fotos.').waitFor();
    await guide(page).getByRole('button', { name: 'Gå til TAVRUN' }).click();
    await guide(page).waitFor({ state: 'detached' });
    assert.equal(await data(page, 'getSetting', 'guide'), 'done');
    assert.equal(await switcherText(page), 'ST STX 1.g');
  });

  it('"Spring guiden over" on step 1 stores "done", creates nothing, and the home page takes clicks', async () => {
    const page = await app.open('', { firstStart: true });
    await guide(page).getByRole('button', { name: 'Kom i gang' }).click();
    await guide(page).getByPlaceholder('Fx STX, 9. klasse eller Jura').fill('STX');
    await guide(page).getByRole('button', { name: 'Spring guiden over' }).click();
    await guide(page).waitFor({ state: 'detached' });
    assert.equal(await data(page, 'getSetting', 'guide'), 'done');
    assert.deepEqual(await data(page, 'listEducations'), []);
    await page.locator('.welcome-card').getByRole('button', { name: 'Tilføj uddannelse' }).click();
    await page.getByRole('dialog', { name: 'Tilføj uddannelse' }).waitFor();
    await page.reload();
    await page.locator('.welcome-card').waitFor();
    assert.equal(await guide(page).count(), 0);
  });
});
