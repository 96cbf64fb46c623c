// The icon picker of the subject dialogs in the browser preview: the chosen
// icon is drawn in the chosen colour's tint, in "Nyt fag" and in "Redigér fag",
// and follows a change of colour or icon.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { createEducation, describeInBrowser } from './harness.mjs';

// The light tints of the subject colours: [background, icon].
const CORAL = ['rgb(255, 213, 199)', 'rgb(168, 70, 40)'];
const LAVENDER = ['rgb(232, 220, 252)', 'rgb(104, 66, 170)'];
const MINT = ['rgb(213, 236, 218)', 'rgb(39, 112, 64)'];

/** The chosen icon button's background and the colour its drawing is stroked in. */
function chosenIconColours(dialog) {
  return dialog.locator('.icon-picker [aria-pressed="true"]').evaluate((button) => [
    getComputedStyle(button).backgroundColor,
    getComputedStyle(button.querySelector('svg')).stroke,
  ]);
}

async function openNewSubject(page) {
  await page.getByRole('complementary').getByRole('button', { name: 'Nyt fag' }).click();
  return page.getByRole('dialog', { name: 'Nyt fag' });
}

describeInBrowser('subject icon colours', (app) => {
  it('"Nyt fag" draws the chosen icon in the chosen colour', async () => {
    const page = await app.open();
    await createEducation(page, 'STX', '1.G');
    const dialog = await openNewSubject(page);
    await dialog.getByRole('button', { name: 'Koral' }).click();
    assert.deepEqual(await chosenIconColours(dialog), CORAL);
    await dialog.getByRole('button', { name: 'Atom' }).click();
    assert.equal(await dialog.locator('.icon-picker [aria-pressed="true"]').getAttribute('aria-label'), 'Atom');
    // The mouse now rests on the chosen icon: hovering must not take its tint away.
    assert.deepEqual(await chosenIconColours(dialog), CORAL);
  });

  it('"Redigér fag" draws the subject\'s icon in its colour, and in a newly chosen one', async () => {
    const page = await app.open();
    await createEducation(page, 'STX', '1.G');
    const create = await openNewSubject(page);
    await create.getByLabel('Navn').fill('Kemi');
    await create.getByRole('button', { name: 'Lavendel' }).click();
    await create.getByRole('button', { name: 'Kolbe' }).click();
    await create.getByRole('button', { name: 'Opret fag' }).click();
    await create.waitFor({ state: 'detached' });

    await page.goto(`${app.url}#/subjects`);
    await page.locator('.subject-tile').getByRole('button', { name: 'Handlinger for fag' }).click();
    await page.getByRole('menuitem', { name: 'Redigér fag' }).click();
    const edit = page.getByRole('dialog', { name: 'Redigér fag' });
    assert.equal(await edit.locator('.icon-picker [aria-pressed="true"]').getAttribute('aria-label'), 'Kolbe');
    assert.deepEqual(await chosenIconColours(edit), LAVENDER);
    await edit.getByRole('button', { name: 'Mint' }).click();
    assert.deepEqual(await chosenIconColours(edit), MINT);
  });
});
