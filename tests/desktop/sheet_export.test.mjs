// A sheet note downloaded in the real window from its page menu: as an Excel
// workbook through the save dialog (under --automation the dialog's answer
// is given on the command line), which LibreOffice Calc then recalculates to
// the values the sheet shows; and as PDF, whose chart WebKit draws onto a
// page of its own.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { test } from 'node:test';

import { startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';
import { pickMenuEntry } from './elements.mjs';
import { toastHolding } from './toasts.mjs';
import { RECORD_TOASTS } from '../shownToasts.mjs';

const execFileAsync = promisify(execFile);
const shared = sharedDisplay('tavrun-sheet-export-');

const SHEET = {
  rows: [
    ['Vare', 'Antal', 'Pris'],
    ['Æbler', '3', '2,5'],
    ['Pærer', '4', '=B3*0,75'],
    ['I alt', '=SUM(B2:B3)', '=AFRUND(MIDDEL(C2:C3);2)'],
  ],
  charts: [{ id: 'c1', range: 'A1:B3', title: 'Frugt', type: 'column' }],
};

/** A sheet note with SHEET, its page open and the download `label` picked from its menu. */
async function download(app, label) {
  const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Matematik', 'sky', 'book');
      const note = await data.createNote(subject, null, 'sheet', 'Indkøb');
      await data.saveNoteContent(note, args[0], '');
      return note;`, JSON.stringify(SHEET));
  await app.execute(`location.hash = '#/notes/${noteId}';`);
  await waitFor(() => app.execute('return document.querySelector(\'[aria-label="Flere handlinger"]\') !== null;'), { what: 'the note page' });
  await app.execute(RECORD_TOASTS);
  await app.execute('document.querySelector(\'[aria-label="Flere handlinger"]\').click();');
  await pickMenuEntry(app, label);
}

const savedToast = (app, text) => toastHolding(app, [text, 'Kunne ikke'], { what: 'the saved toast' });

test('"Download til Excel (.xlsx)" writes a workbook that LibreOffice recalculates to the sheet\'s values', async () => {
  const chosen = path.join(shared.scratch, 'Indkøb');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  const dir = await mkdtemp(path.join(tmpdir(), 'tavrun-lo-'));
  try {
    await download(app, 'Download til Excel (.xlsx)');
    assert.equal(await savedToast(app, 'Gemt til Excel'), `Gemt til Excel i ${chosen}.xlsx`);
    const bytes = await readFile(`${chosen}.xlsx`);
    assert.equal(bytes.subarray(0, 2).toString('latin1'), 'PK');
    await execFileAsync('soffice', ['--headless', '--norestore', '--convert-to', 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false,false', '--outdir', dir, `${chosen}.xlsx`], {
      env: { ...process.env, HOME: dir },
      timeout: 180_000,
    });
    // Raw values, not as shown; LibreOffice puts quotes around the numbers of raw output.
    const csv = (await readFile(path.join(dir, 'Indkøb.csv'), 'utf8')).trim().split(/\r?\n/).map((line) => line.replace(/"/g, ''));
    assert.deepEqual(csv, ['Vare,Antal,Pris', 'Æbler,3,2.5', 'Pærer,4,3', 'I alt,7,2.75']);
  } finally {
    await rm(dir, { recursive: true, force: true });
    await app.stop({ removeData: true });
  }
});

test('"Download som PDF" writes the grid and the chart on a page of its own', async () => {
  const chosen = path.join(shared.scratch, 'Indkøb');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  try {
    await download(app, 'Download som PDF');
    assert.equal(await savedToast(app, 'Gemt som PDF'), `Gemt som PDF i ${chosen}.pdf`);
    const { stdout: info } = await execFileAsync('pdfinfo', [`${chosen}.pdf`]);
    assert.match(info, /^Pages:\s+2$/m);
    assert.match(info, /^Title:\s+Indkøb$/m);
    const { stdout: text } = await execFileAsync('pdftotext', ['-f', '1', '-l', '1', `${chosen}.pdf`, '-']);
    for (const shown of ['Æbler', '2,5', '2,75']) assert.ok(text.includes(shown), `${shown} in ${text}`);
    // The chart: 698 × 419 px drawn at twice that, on page 2.
    const { stdout: list } = await execFileAsync('pdfimages', ['-list', `${chosen}.pdf`]);
    const images = list.trim().split('\n').slice(2).map((row) => row.trim().split(/\s+/)).filter((fields) => fields[2] === 'image');
    assert.deepEqual(images.map(([page, , , width, height]) => [page, width, height]), [['2', '1396', '838']]);
  } finally {
    await app.stop({ removeData: true });
  }
});

// The host's failure reaches the page's toast as its Danish sentence.
test('a download into a folder that is gone says so, and nothing is written', async () => {
  const chosen = path.join(shared.scratch, 'Væk', 'Indkøb');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  try {
    await download(app, 'Download som CSV (kun tal og tekst)');
    const shown = await toastHolding(app, ['Gemt som CSV', 'findes ikke', 'galt'], { what: 'the failure toast' });
    assert.equal(shown, 'Filen eller mappen findes ikke (længere).');
    assert.equal(existsSync(path.dirname(chosen)), false);
  } finally {
    await app.stop({ removeData: true });
  }
});
