// A sheet note downloaded in the browser preview: the workbook carries the
// formulas, the attached picture and the chart drawn by chromium as pictures
// of their sizes; the PDF shows the values, the picture and the chart page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { it } from 'node:test';
import JSZip from 'jszip';
import { describeInBrowser, toastShown } from './harness.mjs';

/** A sheet note with a formula, a chart and a 200 × 100 picture attachment, through the page's data layer; answers its id. */
function seedSheet(page) {
  return page.evaluate(async () => {
    const data = await window.__TAVRUN_AUTOMATION__.loadData();
    const educationId = await data.createEducation('STX');
    const yearId = await data.createYear(educationId, '1.G');
    await data.setActiveYear(yearId);
    const subjectId = await data.createSubject(yearId, 'Fysik', 'mint', 'leaf');
    const noteId = await data.createNote(subjectId, null, 'sheet', 'Målinger');
    const canvas = document.createElement('canvas');
    canvas.width = 200;
    canvas.height = 100;
    canvas.getContext('2d').fillRect(0, 0, 200, 100);
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    const picture = await data.addAttachment('note', noteId, new File([blob], 'graf.png', { type: 'image/png' }));
    const sheet = {
      rows: [['Tid', 'Fart'], ['1', '2,5'], ['2', '=B2*2']],
      charts: [{ id: 'c1', range: 'A1:B3', title: 'Fart', type: 'line' }],
      images: [picture.id],
      imagePos: { [picture.id]: { x: 400, y: 40, w: 200 } },
    };
    await data.saveNoteContent(noteId, JSON.stringify(sheet), '');
    return noteId;
  });
}

async function download(page, entry) {
  await page.getByRole('button', { name: 'Flere handlinger' }).click();
  const [file] = await Promise.all([page.waitForEvent('download'), page.getByRole('menuitem', { name: entry }).click()]);
  return file;
}

/** A PNG's width and height from its header. */
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

describeInBrowser('downloading a sheet', (app) => {
  it('saves a workbook with formulas and pictures, and a PDF with the values, the picture and the chart', async () => {
    const folder = await mkdtemp(path.join(os.tmpdir(), 'tavrun-sheet-downloads-'));
    try {
      const page = await app.open('');
      const noteId = await seedSheet(page);
      await page.goto(`${app.url}#/notes/${noteId}`);

      const workbook = await download(page, 'Download til Excel (.xlsx)');
      assert.equal(workbook.suggestedFilename(), 'Målinger.xlsx');
      await toastShown(page, 'Gemt til Excel i din Overførsler-mappe som Målinger.xlsx');
      const workbookPath = path.join(folder, 'ark.xlsx');
      await workbook.saveAs(workbookPath);
      const zip = await JSZip.loadAsync(await readFile(workbookPath));
      assert.match(await zip.file('xl/worksheets/sheet1.xml').async('string'), /<c r="B3" s="\d+"><f>B2\*2<\/f><v>5<\/v><\/c>/);
      const media = await Promise.all(['xl/media/image1.png', 'xl/media/image2.png'].map(async (name) => pngSize(Buffer.from(await zip.file(name).async('uint8array')))));
      assert.deepEqual(media, [
        [200, 100],
        [1280, 768],
      ]);

      const pdf = await download(page, 'Download som PDF');
      assert.equal(pdf.suggestedFilename(), 'Målinger.pdf');
      const pdfPath = path.join(folder, 'ark.pdf');
      await pdf.saveAs(pdfPath);
      assert.match(execFileSync('pdfinfo', [pdfPath], { encoding: 'utf8' }), /^Pages:\s+2$/m);
      const text = execFileSync('pdftotext', ['-f', '1', '-l', '1', pdfPath, '-'], { encoding: 'utf8' });
      for (const shown of ['Tid', 'Fart', '2,5', '5']) assert.ok(text.includes(shown), `${shown} in ${text}`);
      const images = execFileSync('pdfimages', ['-list', pdfPath], { encoding: 'utf8' })
        .trim()
        .split('\n')
        .slice(2)
        .map((row) => row.trim().split(/\s+/))
        .filter((fields) => fields[2] === 'image')
        .map(([page, , , width, height]) => `${page}: ${width}×${height}`);
      assert.deepEqual(images, ['1: 200×100', '2: 1396×838']);
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
  });
});
