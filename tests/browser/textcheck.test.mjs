// The text check and Abc+ in the preview's note editor. Groups: a misspelt
// word found by the spelling worker and ignored everywhere at once, while
// abbreviations it knows with their stop (stk., kr.) are let be; the
// grammar rules going on when the dictionary cannot be fetched; exponents
// turning into superscript in an Abc+ line and on Enter in a paragraph.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser, waitUntilEqual } from './harness.mjs';
import { newNote, startWithSubject } from './seed.mjs';

/** A new student with one subject and an open, empty note; `block` aborts every /dict/ request. */
async function openNote(app, { block = false } = {}) {
  const beforeLoad = block ? (page) => page.context().route('**/dict/**', (route) => route.abort()) : undefined;
  const page = await startWithSubject(app, 'Dansk', { beforeLoad });
  await newNote(page, 'Stil');
  await page.locator('.ProseMirror').click();
  return page;
}

const panel = (page) => page.getByRole('region', { name: 'Tjek' });
const switchOn = (page) => page.getByRole('button', { name: 'Tjek teksten for fejl' }).click();
const foundWords = (page) => panel(page).locator('.check-finding mark').allInnerTexts();

describeInBrowser('text check', (app) => {
  it('finds a misspelt word with the dictionary but no abbreviation, and "Ignorer" hides every occurrence', async () => {
    const page = await openNote(app);
    await page.keyboard.type('Jeg skrev en stavefjel. Det var en stavefjel igen. Jeg kan spiser. Køb 3 stk. æbler til 62,25 kr.');
    await switchOn(page);
    await panel(page).getByText('Kører kun på din computer. Fanger ikke alle fejl.').waitFor({ timeout: 20_000 });
    await waitUntilEqual(() => foundWords(page), ['stavefjel', 'stavefjel', 'spiser'], 'The findings', 10_000);
    const first = panel(page).locator('.check-finding').first();
    await first.getByRole('button', { name: 'stavefejl' }).waitFor({ timeout: 10_000 });
    await first.getByRole('button', { name: 'Ignorer' }).click();
    await waitUntilEqual(() => foundWords(page), ['spiser'], 'The findings after ignoring');
    assert.equal(await panel(page).locator('.check-panel-count').innerText(), '1 fund');
    await panel(page).getByRole('button', { name: 'Ret' }).click();
    await waitUntilEqual(() => page.locator('.ProseMirror').innerText(), 'Jeg skrev en stavefjel. Det var en stavefjel igen. Jeg kan spise. Køb 3 stk. æbler til 62,25 kr.', 'The text');
    assert.equal(await page.evaluate(() => localStorage.getItem('tavrun.tjek')), '1');
  });

  it('keeps the grammar rules when the dictionary cannot be fetched', async () => {
    const page = await openNote(app, { block: true });
    await page.keyboard.type('Han kan ikke spiser en stavefjel.');
    await switchOn(page);
    await panel(page).getByText('Stavekontrollen kunne ikke indlæses. De øvrige tjek virker.').waitFor({ timeout: 20_000 });
    await waitUntilEqual(() => foundWords(page), ['spiser'], 'The findings');
    await panel(page).getByRole('button', { name: 'Luk Tjek' }).click();
    await panel(page).waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => localStorage.getItem('tavrun.tjek')), '0');
  });
});

describeInBrowser('exponents', (app) => {
  it('shows x¹² at once while typing x^12 in an Abc+ line, and answers on Enter', async () => {
    const page = await openNote(app);
    await page.getByRole('button', { name: 'Abc+ regn med bogstaver' }).click();
    const input = page.getByLabel('Regnestykke med bogstaver');
    await waitUntilEqual(() => input.evaluate((element) => element === document.activeElement), true, 'The focus in the input');
    await page.keyboard.type('x^12');
    assert.equal(await input.inputValue(), 'x¹²');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('2x+3=7');
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('.math-calc-result').innerText(), 'x = 2');
    await page.getByRole('button', { name: 'Vis udregning' }).click();
    assert.deepEqual(await page.locator('.math-calc-step').allInnerTexts(), ['2x + 3 = 7', '2x = 4', 'x = 4 / 2']);
  });

  it('turns a^2 into a² when Enter ends the paragraph', async () => {
    const page = await openNote(app);
    await page.keyboard.type('Arealet er a^2');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Næste');
    assert.deepEqual(await page.locator('.ProseMirror p').allInnerTexts(), ['Arealet er a²', 'Næste']);
  });
});
