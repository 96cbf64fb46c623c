// Downloads in the browser preview: a note's Word and PDF files come as
// browser downloads under the note's title, with what was written in them,
// and the toast names the downloads folder.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { it } from 'node:test';
import JSZip from 'jszip';
import { describeInBrowser } from './harness.mjs';

async function noteWithText(app) {
  const page = await app.newPage();
  await page.goto(app.url);
  await page.waitForFunction(() => document.documentElement.dataset.rendered === 'true');
  await page.locator('.welcome-card').getByRole('button', { name: 'Tilføj uddannelse' }).click();
  const education = page.getByRole('dialog', { name: 'Tilføj uddannelse' });
  await education.getByLabel('Navn på uddannelse').fill('STX');
  await education.getByLabel('Første skoleår').fill('1.G');
  await education.getByRole('button', { name: 'Opret uddannelse' }).click();
  await education.waitFor({ state: 'detached' });
  await page.locator('.quick-actions').getByRole('button', { name: 'Nyt fag' }).click();
  const subject = page.getByRole('dialog', { name: 'Nyt fag' });
  await subject.getByLabel('Navn').fill('Biologi');
  await subject.getByRole('button', { name: 'Opret fag' }).click();
  await subject.waitFor({ state: 'detached' });
  await page.goto(new URL('#/', page.url()).href);
  await page.locator('.quick-actions').getByRole('button', { name: 'Ny note' }).click();
  const note = page.getByRole('dialog', { name: 'Ny note' });
  await note.getByLabel('Titel').fill('Celler: del 1/2');
  await note.getByRole('button', { name: 'Opret og åbn' }).click();
  await note.waitFor({ state: 'detached' });
  await page.locator('.ProseMirror').click();
  await page.keyboard.type('Mitokondrier laver energi');
  return page;
}

async function download(page, entry) {
  await page.getByRole('button', { name: 'Flere handlinger' }).click();
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('menuitem', { name: entry }).click()]);
  return file;
}

describeInBrowser('downloading a note', (app) => {
  it('saves Word and PDF files under the title, with the text in them', async () => {
    const folder = await mkdtemp(path.join(os.tmpdir(), 'tavrun-downloads-'));
    try {
      const page = await noteWithText(app);
      const word = await download(page, 'Download som Word (.docx)');
      assert.equal(word.suggestedFilename(), 'Celler  del 1 2.docx');
      await page.locator('.toast').filter({ hasText: 'Gemt som Word-dokument i din Overførsler-mappe som Celler  del 1 2.docx' }).waitFor();
      const wordPath = path.join(folder, 'note.docx');
      await word.saveAs(wordPath);
      const body = await (await JSZip.loadAsync(await readFile(wordPath))).file('word/document.xml').async('string');
      assert.match(body, /Mitokondrier laver energi/);
      assert.match(body, /Celler: del 1\/2/);

      const pdf = await download(page, 'Download som PDF');
      assert.equal(pdf.suggestedFilename(), 'Celler  del 1 2.pdf');
      const pdfPath = path.join(folder, 'note.pdf');
      await pdf.saveAs(pdfPath);
      assert.match(execFileSync('pdftotext', [pdfPath, '-'], { encoding: 'utf8' }), /Mitokondrier laver energi/);
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
  });
});
