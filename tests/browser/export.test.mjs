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
import { describeInBrowser, toastShown } from './harness.mjs';
import { newNote, startWithSubject } from './seed.mjs';

async function noteWithText(app) {
  const page = await startWithSubject(app, 'Biologi');
  await newNote(page, 'Celler: del 1/2');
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
      await toastShown(page, 'Gemt som Word-dokument i din Overførsler-mappe som Celler  del 1 2.docx');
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
