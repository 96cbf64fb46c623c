// Export in the real window: a note downloaded as PDF from its page menu
// goes through the host's save in pieces, and lands where the save
// dialog answered (under --automation the dialog's answer is given on the
// command line), with the requested extension added; a write the system
// refuses reaches the student in Danish, never in the system's words.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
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
const shared = sharedDisplay('tavrun-export-');

/** A document note with one paragraph, its page open and its PDF download asked for. */
async function downloadNoteAsPdf(app) {
  const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Biologi', 'sky', 'book');
      const note = await data.createNote(subject, null, 'document', 'Celler');
      const doc = { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Mitokondrier og x² og æøå' }] }] };
      await data.saveNoteContent(note, JSON.stringify(doc), 'Mitokondrier og x² og æøå');
      return note;`);
  await app.execute(`location.hash = '#/notes/${noteId}';`);
  await waitFor(() => app.execute('return document.querySelector(\'[aria-label="Flere handlinger"]\') !== null;'), {
    what: 'the note page',
  });
  await app.execute(RECORD_TOASTS);
  await app.execute('document.querySelector(\'[aria-label="Flere handlinger"]\').click();');
  await pickMenuEntry(app, 'Download som PDF');
}

test('a note downloaded as PDF is written where the dialog answered', async () => {
  const chosen = path.join(shared.scratch, 'Eksport');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  try {
    await downloadNoteAsPdf(app);
    const toast = await toastHolding(app, ['Gemt som PDF'], { what: 'the saved toast', timeout: 20000 });
    assert.equal(toast, `Gemt som PDF i ${chosen}.pdf`);

    const bytes = await readFile(`${chosen}.pdf`);
    assert.equal(bytes.subarray(0, 5).toString('latin1'), '%PDF-');
    const { stdout: text } = await execFileAsync('pdftotext', [`${chosen}.pdf`, '-']);
    assert.match(text, /Celler/);
    assert.match(text, /Mitokondrier og x² og æøå/);
    const { stdout: info } = await execFileAsync('pdfinfo', [`${chosen}.pdf`]);
    assert.match(info, /^Title:\s+Celler$/m);
  } finally {
    await app.stop({ removeData: true });
  }
});

test('a save the system refuses is told in Danish', async () => {
  // The folder the dialog answered is gone: the host's write fails with ENOENT.
  const chosen = path.join(shared.scratch, 'findes-ikke', 'Eksport');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  try {
    await downloadNoteAsPdf(app);
    const toast = await toastHolding(app, ['findes ikke'], { what: 'the failure toast', timeout: 20000 });
    assert.ok(toast.includes('Filen eller mappen findes ikke (længere).'), toast);
    assert.ok(!/No such file|cannot write/.test(toast), toast);
    console.log(`screenshot: ${await app.screenshot('export-refused-by-the-system')}`);
  } finally {
    await app.stop({ removeData: true });
  }
});
