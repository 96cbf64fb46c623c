// The presentation editor in the browser preview, where layout and the mouse
// are real: the three columns and the slide list on top when narrow, a text
// box typed into and dragged onto the centre line, kept through a reload.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser } from './harness.mjs';
import { startWithSubject } from './seed.mjs';

async function newPresentation(page, title) {
  await page.goto(new URL('#/', page.url()).href);
  await page.locator('.quick-actions').getByRole('button', { name: 'Ny note' }).click();
  await page.getByRole('dialog', { name: 'Ny note' }).getByRole('group', { name: 'Type' }).getByRole('button', { name: /^Præsentation/ }).click();
  const dialog = page.getByRole('dialog', { name: 'Ny præsentation' });
  await dialog.getByLabel('Titel').fill(title);
  await dialog.getByRole('button', { name: 'Opret og åbn' }).click();
  await dialog.waitFor({ state: 'detached' });
  await page.getByTestId('deck-canvas').waitFor();
}

const box = (locator) => locator.evaluate((element) => {
  const r = element.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height };
});

describeInBrowser('the presentation editor', (app) => {
  it('lays out 170 | canvas | 250, and puts the slide list above the canvas when narrow', async () => {
    const page = await startWithSubject(app, 'Samfundsfag');
    await page.setViewportSize({ width: 1600, height: 900 });
    await newPresentation(page, 'Fremlæggelse');
    const list = page.getByRole('list', { name: 'Slides' });
    const inspector = page.getByRole('complementary', { name: 'Egenskaber' });
    const canvas = page.getByTestId('deck-canvas');
    assert.equal(Math.round((await box(list)).w), 170);
    assert.equal(Math.round((await box(inspector)).w), 250);
    const [l, c, i] = [await box(list), await box(canvas), await box(inspector)];
    assert.ok(l.x + l.w <= c.x && c.x + c.w <= i.x, 'columns in order');

    // The sidebar takes its share: a 1200 px window leaves the editor under 960.
    await page.setViewportSize({ width: 1200, height: 800 });
    await page.waitForFunction(() => document.querySelector('.deck-editor-narrow'));
    const [l2, c2] = [await box(list), await box(canvas)];
    assert.ok(l2.y + l2.h <= c2.y, 'the list runs above the canvas');
  });

  it('types into a new text box, drags it onto the centre line and finds it there after a reload', async () => {
    const page = await startWithSubject(app, 'Samfundsfag');
    await newPresentation(page, 'Fremlæggelse');
    await page.getByRole('button', { name: 'Tekstfelt' }).click();
    await page.getByText('Klik for at skrive tekst').last().waitFor();
    await page.locator('.deck-hit').last().dblclick();
    const area = page.getByRole('textbox', { name: 'Tekst på slide' });
    await area.waitFor();
    await page.keyboard.type('CO^2 stiger');
    await page.keyboard.press('Enter');
    await page.keyboard.type('hvert år');
    await page.keyboard.press('Escape');
    await area.waitFor({ state: 'detached' });

    // The new box: 800 × 200 at (560, 420). Screen px are whole, so a free move lands within a canvas px or two.
    const scale = (await box(page.locator('.deck-canvas .slide-view'))).w / 1920;
    const dragBy = async (dx, dy) => {
      const start = await box(page.locator('.deck-hit').last());
      await page.mouse.move(start.x + 20, start.y + 20);
      await page.mouse.down();
      await page.mouse.move(start.x + 20 + (dx * scale) / 2, start.y + 20 + (dy * scale) / 2, { steps: 4 });
      await page.mouse.move(start.x + 20 + dx * scale, start.y + 20 + dy * scale, { steps: 4 });
      await page.mouse.up();
    };
    const x = async () => Number(await page.getByRole('textbox', { name: 'X', exact: true }).inputValue());
    const y = async () => Number(await page.getByRole('textbox', { name: 'Y', exact: true }).inputValue());
    await dragBy(300, -200);
    assert.ok(Math.abs((await x()) - 860) <= 2 && Math.abs((await y()) - 220) <= 2, `moved to ${await x()}, ${await y()}`);
    // Back to 6 px right of the vertical centre line and 26 px below the horizontal one: both snap.
    await dragBy(-294, 226);
    assert.equal(await x(), 560);
    assert.equal(await y(), 440);
    await page.getByRole('status').filter({ hasText: 'Gemt lokalt' }).waitFor();

    await page.reload();
    await page.getByTestId('deck-canvas').waitFor();
    await page.locator('.deck-hit').last().click();
    assert.equal(await page.getByRole('textbox', { name: 'Y', exact: true }).inputValue(), '440');
    assert.equal(await page.locator('.deck-canvas .slide-text').last().innerText(), 'CO² stiger\nhvert år');
  });
});
