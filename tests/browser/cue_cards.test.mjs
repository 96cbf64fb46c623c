// The assignment's cue cards in the browser preview: cards written in the
// "Talekort" tab, the last one typed just before the download, come as a
// text file and a PDF of cards (read by poppler) under the assignment's
// title, and each toast names the downloads folder.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { it } from 'node:test';
import { describeInBrowser, toastShown, waitUntilEqual } from './harness.mjs';
import { data, startWithSubject } from './seed.mjs';

const DECK = JSON.stringify({
  v: 1,
  theme: 'light',
  slides: [{ id: 'intro', layout: 'blank', elements: [{ id: 'intro-title', type: 'text', role: 'title', text: 'Intro', x: 120, y: 90, w: 1680, h: 150 }] }],
});

/** The label of the card group whose card field has the focus. */
const focusedGroup = (page) =>
  page.evaluate(() => (document.activeElement?.getAttribute('aria-label') === 'Talekort' ? document.activeElement.closest('.card-group')?.getAttribute('aria-label') : null));

describeInBrowser('cue cards of an assignment', (app) => {
  it('are saved as text and printed as cards with what was just typed', async () => {
    const folder = await mkdtemp(path.join(os.tmpdir(), 'tavrun-cuecards-'));
    try {
      const page = await startWithSubject(app, 'Geografi');
      const subject = await page.evaluate(async () => {
        const data = await window.__TAVRUN_AUTOMATION__.loadData();
        return (await data.query('SELECT id FROM subject'))[0].id;
      });
      const assignment = await data(page, 'createAssignment', { subjectId: subject, title: 'Fremlæggelse' });
      const deck = await data(page, 'createNote', subject, null, 'presentation', 'Klima', assignment);
      await data(page, 'saveNoteContent', deck, DECK, 'Intro');
      await page.goto(new URL(`#/assignments/${assignment}?tab=cards`, page.url()).href);

      const slide = page.getByRole('region', { name: 'Slide 1: Intro' });
      await slide.getByRole('button', { name: 'Tilføj talekort' }).click();
      await waitUntilEqual(() => focusedGroup(page), 'Slide 1: Intro', 'the new card in focus');
      await page.keyboard.type('Hej og velkommen');
      const general = page.getByRole('region', { name: 'Uden præsentation' });
      await general.getByRole('button', { name: 'Tilføj talekort' }).click();
      await waitUntilEqual(() => focusedGroup(page), 'Generelt', 'the general card in focus');
      await page.keyboard.type('Tak for nu — spørgsmål?');

      const [text] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Gem som tekst' }).click()]);
      assert.equal(text.suggestedFilename(), 'Talekort — Fremlæggelse.txt');
      await toastShown(page, 'Talekort gemt som tekst i din Overførsler-mappe som Talekort — Fremlæggelse.txt');
      const textPath = path.join(folder, 'cards.txt');
      await text.saveAs(textPath);
      assert.equal(
        await readFile(textPath, 'utf8'),
        'Talekort — Fremlæggelse\n\n== Klima ==\n\n-- Slide 1: Intro --\n[1] Hej og velkommen\n\n-- Generelt --\n[2] Tak for nu — spørgsmål?\n',
      );

      const [pdf] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Udskriv (PDF)' }).click()]);
      assert.equal(pdf.suggestedFilename(), 'Talekort — Fremlæggelse.pdf');
      await toastShown(page, 'Talekort gemt som PDF i din Overførsler-mappe som Talekort — Fremlæggelse.pdf');
      const pdfPath = path.join(folder, 'cards.pdf');
      await pdf.saveAs(pdfPath);
      const printed = execFileSync('pdftotext', ['-layout', pdfPath, '-'], { encoding: 'utf8' }).replace(/ +/g, ' ');
      for (const expected of ['Klima · Slide 1: Intro', 'Hej og velkommen', 'Generelt', 'Tak for nu — spørgsmål?']) assert.ok(printed.includes(expected), expected);
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
  });
});
