// The sheet editor in the browser preview: a formula typed into a new sheet
// note is computed, saved, and shown again after a reload.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser } from './harness.mjs';
import { startWithSubject } from './seed.mjs';

async function newSheet(page, title) {
  await page.goto(new URL('#/', page.url()).href);
  await page.locator('.quick-actions').getByRole('button', { name: 'Ny note' }).click();
  await page.getByRole('dialog', { name: 'Ny note' }).getByRole('group', { name: 'Type' }).getByRole('button', { name: /^Ark/ }).click();
  const dialog = page.getByRole('dialog', { name: 'Nyt ark' });
  await dialog.getByLabel('Titel').fill(title);
  await dialog.getByRole('button', { name: 'Opret og åbn' }).click();
  await dialog.waitFor({ state: 'detached' });
}

const cell = (page, name) => page.locator(`[data-cell="${name}"]`);

describeInBrowser('a sheet note', (app) => {
  it('computes =2,5*4 as 10 and keeps it through a reload', async () => {
    const page = await startWithSubject(app, 'Fysik');
    await newSheet(page, 'Målinger');
    await page.getByRole('textbox', { name: 'Regneark' }).waitFor({ state: 'attached' });
    await cell(page, 'A1').click();
    await page.keyboard.type('=2,5*4');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('[data-cell="A1"]')?.textContent === '10');
    assert.equal(await page.getByLabel('Markering', { exact: true }).textContent(), 'A2');
    await page.getByRole('status').filter({ hasText: 'Gemt lokalt' }).waitFor();

    await page.reload();
    await cell(page, 'A1').waitFor();
    assert.equal(await cell(page, 'A1').textContent(), '10');
    assert.equal(await cell(page, 'A1').getAttribute('title'), '=2,5*4');
  });
});
