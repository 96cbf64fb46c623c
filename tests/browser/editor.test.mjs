// The note editor in the browser preview, as a student uses it. Groups: a
// note written with every common format comes back whole after a reload;
// note links through "[[" (not in code) and the picker; links that never
// navigate the window; a picture chosen from disk; and the save status
// while typing.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser, waitUntilEqual } from './harness.mjs';
import { newNote, startWithSubject } from './seed.mjs';
import { waitFor } from '../poll.mjs';

// window.open is where the preview hands an address to the browser; record it instead.
const recordOpens = {
  init: () => {
    window.__opened = [];
    window.open = (url, target, features) => (window.__opened.push([String(url), target, features]), null);
  },
};

const text = (page) => page.locator('.ProseMirror');
const tool = (page, name) => page.getByRole('toolbar', { name: 'Formatering' }).getByRole('button', { name, exact: true });
const saved = (page) => page.getByRole('status').filter({ hasText: 'Gemt lokalt' }).waitFor();

describeInBrowser('writing a note', (app) => {
  it('bold, a heading, a list, a table and a link come back after a reload', async () => {
    const page = await startWithSubject(app, 'Biologi', recordOpens);
    await newNote(page, 'Celler');
    await text(page).click();
    await tool(page, 'Overskrift 1').click();
    await page.keyboard.type('Cellens dele');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Kernen er ');
    await page.keyboard.press('Control+b');
    await page.keyboard.type('vigtig');
    await page.keyboard.press('Control+b');
    await page.keyboard.press('Enter');
    await tool(page, 'Punktliste').click();
    await page.keyboard.type('Membran');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Mitokondrie');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.keyboard.type('Læs mere');
    await page.keyboard.down('Shift');
    for (let i = 0; i < 4; i += 1) await page.keyboard.press('ArrowLeft');
    await page.keyboard.up('Shift');
    await tool(page, 'Link').click();
    const prompt = page.getByRole('dialog', { name: 'Indsæt link' });
    await prompt.getByText('Links åbnes i din browser med Ctrl+klik.').waitFor();
    await prompt.getByLabel('Webadresse').fill('https://eksempel.dk/celler');
    await prompt.getByRole('button', { name: 'Gem link' }).click();
    await prompt.waitFor({ state: 'detached' });
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await tool(page, 'Indsæt tabel (3 × 3 med overskriftsrække)').click();
    await page.keyboard.type('Organel');
    await tool(page, 'Ny række under').waitFor();
    await saved(page);

    await page.reload();
    await text(page).locator('h1', { hasText: 'Cellens dele' }).waitFor();
    assert.equal(await text(page).locator('strong').innerText(), 'vigtig');
    assert.deepEqual(await text(page).locator('ul > li').allInnerTexts(), ['Membran', 'Mitokondrie']);
    assert.equal(await text(page).locator('a').innerText(), 'mere');
    assert.equal(await text(page).locator('a').getAttribute('href'), 'https://eksempel.dk/celler');
    assert.equal(await text(page).locator('table th').first().innerText(), 'Organel');
    assert.equal(await text(page).locator('table tr').count(), 3);
    assert.equal(await page.getByLabel('Titel').inputValue(), 'Celler');
    assert.match(await page.getByTestId('text-stats').innerText(), /^\d+ ord · /);
  });
});

describeInBrowser('note links', (app) => {
  it('"[[" stays text in a code block and opens the picker in a paragraph; the chosen note opens on click', async () => {
    const page = await startWithSubject(app, 'Biologi', recordOpens);
    await newNote(page, 'Fotosyntese');
    const source = await newNote(page, 'Planter');
    await text(page).click();
    await tool(page, 'Kodeblok').click();
    await page.keyboard.type('a[[b');
    assert.equal(await page.getByRole('dialog', { name: 'Link til en note' }).count(), 0);
    assert.equal(await text(page).locator('pre').innerText(), 'a[[b');
    await tool(page, 'Kodeblok').click();
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await tool(page, 'Brødtekst').click();
    await page.keyboard.type('Se [[');
    const picker = page.getByRole('dialog', { name: 'Link til en note' });
    // The list fills once the recent notes are read; the note being edited is never offered.
    await waitUntilEqual(() => picker.locator('.row-title').allInnerTexts(), ['Fotosyntese'], 'The picker');
    await page.keyboard.press('Enter');
    await picker.waitFor({ state: 'detached' });
    await page.keyboard.type('bagefter');
    const link = text(page).locator('.note-link');
    assert.equal(await link.innerText(), 'Fotosyntese');
    assert.equal(await text(page).locator('p').last().innerText(), 'Se Fotosyntese bagefter');
    await saved(page);

    await link.click();
    await page.getByLabel('Titel').and(page.locator('[value="Fotosyntese"]')).waitFor();
    assert.notEqual(page.url(), source);
    const backlinks = page.getByRole('region', { name: 'Forbindelser' });
    await backlinks.getByRole('button', { name: 'Planter' }).waitFor();
  });
});

describeInBrowser('links in the text', (app) => {
  it('a plain click on a link opens nothing; Ctrl+click hands https://eksempel.dk to the browser', async () => {
    const page = await startWithSubject(app, 'Biologi', recordOpens);
    const address = await newNote(page, 'Kilder');
    await text(page).click();
    await tool(page, 'Link').click();
    const prompt = page.getByRole('dialog', { name: 'Indsæt link' });
    await prompt.getByLabel('Webadresse').fill('eksempel.dk');
    await prompt.getByRole('button', { name: 'Gem link' }).click();
    await prompt.waitFor({ state: 'detached' });
    const link = text(page).locator('a', { hasText: 'eksempel.dk' });
    await link.click();
    await page.waitForTimeout(200);
    assert.equal(page.url(), address);
    assert.deepEqual(await page.evaluate(() => window.__opened), []);
    await link.click({ modifiers: ['Control'] });
    await waitUntilEqual(() => page.evaluate(() => window.__opened), [['https://eksempel.dk', '_blank', 'noopener']], 'Opened addresses');
    assert.equal(page.url(), address);
    assert.equal(page.context().pages().length, 1);
  });
});

describeInBrowser('pictures', (app) => {
  it('a picture chosen with "Indsæt billede" is stored with the note and shown again after a reload', async () => {
    const page = await startWithSubject(app, 'Biologi', recordOpens);
    await newNote(page, 'Mikroskop');
    await text(page).click();
    await page.keyboard.type('Billede:');
    const chooser = page.waitForEvent('filechooser');
    await tool(page, 'Indsæt billede (eller indsæt/træk et billede direkte ind)').click();
    // A 1 × 1 PNG.
    const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');
    await (await chooser).setFiles({ name: 'celle.png', mimeType: 'image/png', buffer: png });
    const picture = text(page).locator('.image-frame img');
    await picture.waitFor();
    assert.equal(await picture.getAttribute('alt'), 'celle.png');
    assert.match(await picture.getAttribute('src'), /^blob:/);
    await saved(page);

    await page.reload();
    await text(page).locator('.image-frame img[alt="celle.png"]').waitFor();
    assert.equal(await text(page).locator('p').first().innerText(), 'Billede:');
    assert.ok(await text(page).locator('.image-frame img').evaluate((img) => img.complete && img.naturalWidth === 1));
  });
});

describeInBrowser('save status', (app) => {
  it('shows "Gemmer…" while typing and "Gemt lokalt" no sooner than 400 ms after the last key', async () => {
    const page = await startWithSubject(app, 'Biologi', recordOpens);
    await newNote(page, 'Status');
    await text(page).click();
    // The page keeps every status text with its time, and the time of the
    // last key, so the test reads what happened instead of catching a moment.
    await page.evaluate(() => {
      window.__statuses = [];
      window.__lastKey = 0;
      document.addEventListener('keydown', () => (window.__lastKey = performance.now()), true);
      const record = () => {
        const shown = document.querySelector('.save-status')?.textContent;
        if (shown && shown !== window.__statuses.at(-1)?.text) window.__statuses.push({ text: shown, at: performance.now() });
      };
      new MutationObserver(record).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await page.keyboard.type('Hej');
    const sinceTyping = async () => {
      const { statuses, lastKey } = await page.evaluate(() => ({ statuses: window.__statuses, lastKey: window.__lastKey }));
      const start = statuses.findIndex((status) => status.text === 'Gemmer…');
      return { statuses: start < 0 ? [] : statuses.slice(start), lastKey };
    };
    await waitFor(async () => (await sinceTyping()).statuses.at(-1)?.text === 'Gemt lokalt', { what: 'the save after typing' });
    const { statuses, lastKey } = await sinceTyping();
    assert.deepEqual(statuses.map((status) => status.text), ['Gemmer…', 'Gemt lokalt']);
    const waited = statuses[1].at - lastKey;
    assert.ok(waited >= 350, `saved ${waited} ms after the last key`);
  });
});
