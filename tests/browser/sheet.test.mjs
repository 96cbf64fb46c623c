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

/** The sheet picture's place from the grid's corner and its width, both read at the same moment. */
const placeInGrid = (page) =>
  page.evaluate(() => {
    const grid = document.querySelector('.sheet-layer').getBoundingClientRect();
    const picture = document.querySelector('figure.sheet-image').getBoundingClientRect();
    return { x: Math.round(picture.x - grid.x), y: Math.round(picture.y - grid.y), width: Math.round(picture.width) };
  });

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

describeInBrowser('a picture in a sheet', (app) => {
  it('is stored when dropped, drawn at the drop point in its own proportions, moved by a drag, and kept through a reload', async () => {
    const page = await startWithSubject(app, 'Fysik');
    await newSheet(page, 'Forsøg');
    await page.getByRole('textbox', { name: 'Regneark' }).waitFor({ state: 'attached' });
    // A real picture file of 40 × 20 px, made by the page's own canvas.
    const dropped = await page.evaluateHandle(async () => {
      const canvas = document.createElement('canvas');
      [canvas.width, canvas.height] = [40, 20];
      canvas.getContext('2d').fillRect(0, 0, 40, 20);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
      const data = new DataTransfer();
      data.items.add(new File([blob], 'graf.png', { type: 'image/png' }));
      return data;
    });
    // Dropped 300, 200 px from the grid's corner, measured as the drop happens: the page above may still be settling.
    await page.evaluate((data) => {
      const corner = document.querySelector('.sheet-layer').getBoundingClientRect();
      const init = { bubbles: true, cancelable: true, dataTransfer: data, clientX: corner.left + 300, clientY: corner.top + 200 };
      document.querySelector('.sheet-scroll').dispatchEvent(new DragEvent('drop', init));
    }, dropped);

    const figure = page.getByRole('figure', { name: 'Billede i arket' });
    const picture = figure.getByRole('img', { name: 'Billede i arket' });
    await page.waitForFunction(() => document.querySelector('.sheet-image img')?.naturalWidth === 40);
    // Measured again, both in one turn of the page: the note's file list above the grid gets the
    // new picture about now and moves the grid down, which two separate reads may straddle.
    const placed = await placeInGrid(page);
    assert.deepEqual([placed.x, placed.y, placed.width], [300, 200, 320]);
    assert.equal(Math.round((await picture.boundingBox()).height), 160);

    const start = await figure.boundingBox();
    await page.mouse.move(start.x + 100, start.y + 50);
    await page.mouse.down();
    await page.mouse.move(start.x + 150, start.y + 80, { steps: 4 });
    await page.mouse.up();
    await page.getByRole('status').filter({ hasText: 'Gemt lokalt' }).waitFor();

    await page.reload();
    await page.waitForFunction(() => document.querySelector('.sheet-image img')?.naturalWidth === 40);
    const kept = await placeInGrid(page);
    assert.deepEqual([kept.x, kept.y], [350, 230]);
  });
});
