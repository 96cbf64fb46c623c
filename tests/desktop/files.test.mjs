// Attachments in the real window: a file from disk attached to a note through
// the page's own file input lands under attachments/ with the same bytes, and
// deleting the note moves it into attachments/.trash under its removal time;
// the viewer's frame shows a PDF from its blob: address with the web view's
// own PDF viewer.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';

const shared = sharedDisplay('tavrun-files-');

test('a file attached to a note from disk is stored whole and goes to the trash with the note', async () => {
  const source = path.join(shared.scratch, 'Min rapport (endelig).pdf');
  const bytes = Buffer.concat([Buffer.from('%PDF-1.4\n'), randomBytes(300_000), Buffer.from([0, 255, 0])]);
  await writeFile(source, bytes);

  const app = await startApp(shared.display);
  try {
    const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Dansk', 'sky', 'book');
      return data.createNote(subject, null, 'note', 'Analyse');`);
    await app.execute(`location.hash = '#/notes/${noteId}';`);
    await waitFor(() => app.execute('return document.querySelector("[data-testid=attachment-input]") !== null;'), {
      what: 'the note page with its file list',
    });
    const input = await app.session.findElement('[data-testid=attachment-input]');
    await app.session.sendKeys(input, source);
    await waitFor(
      () => app.execute(`return [...document.querySelectorAll('.attachment-name')].map((b) => b.textContent).join('|');`)
        .then((names) => names === 'Min rapport (endelig).pdf'),
      { what: 'the chip of the attached file', timeout: 15000 },
    );

    const folder = path.join(app.dataDir, 'attachments');
    const stored = (await readdir(folder)).filter((name) => !name.startsWith('.'));
    assert.equal(stored.length, 1);
    assert.match(stored[0], /^[0-9a-f-]{36}-Min_rapport_endelig_\.pdf$/);
    assert.ok((await readFile(path.join(folder, stored[0]))).equals(bytes), 'the stored bytes are the file\'s');

    const before = Math.floor(Date.now() / 1000);
    await withData(app, `await data.deleteNote('${noteId}'); return (await data.storageStats()).count;`);
    const trashed = await readdir(path.join(folder, '.trash'));
    assert.equal(trashed.length, 1);
    const [seconds, name] = trashed[0].split('__');
    assert.equal(name, stored[0]);
    assert.ok(Math.abs(Number(seconds) - before) <= 5, trashed[0]);
    assert.deepEqual((await readdir(folder)).filter((entry) => !entry.startsWith('.')), []);
    assert.ok((await readFile(path.join(folder, '.trash', trashed[0]))).equals(bytes));
  } finally {
    await app.stop({ removeData: true });
  }
});

// A one-page PDF with a line of text.
const PDF_TEXT =
  '%PDF-1.4\\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\\n' +
  '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>endobj\\n' +
  '4 0 obj<</Length 44>>stream\\nBT /F1 24 Tf 20 100 Td (Hej PDF) Tj ET\\nendstream endobj\\n' +
  '5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\\ntrailer<</Root 1 0 R>>\\n%%EOF\\n';

test('the viewer shows a stored PDF in its frame with the web view\'s own PDF viewer', async () => {
  const app = await startApp(shared.display);
  try {
    const subjectId = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Dansk', 'sky', 'book');
      await data.addAttachment('subject', subject, new File(['${PDF_TEXT}'], 'Kilde.pdf', { type: 'application/pdf' }));
      return subject;`);
    await app.execute(`location.hash = '#/subjects/${subjectId}';`);
    await waitFor(
      () => app.execute(`const row = [...document.querySelectorAll('.workspace-row-main')].find((b) => b.textContent.includes('Kilde.pdf'));
        if (row) row.click();
        return row !== undefined;`),
      { what: 'the file row' },
    );
    const inner = await waitFor(
      () => app.execute(`const frame = document.querySelector('iframe.viewer-pdf');
        const shown = frame?.contentDocument?.querySelector('iframe');
        return frame && frame.src.startsWith('blob:') && shown ? shown.getAttribute('src') : false;`),
      { what: 'the PDF in the viewer frame', timeout: 10000 },
    );
    assert.match(inner, /^webkit-pdfjs-viewer:/);
  } finally {
    await app.stop({ removeData: true });
  }
});

// WebKit keeps the page's own drag types and dropped files on a DataTransfer
// (a real pointer drag cannot be driven under Xvfb; the drop is dispatched).
test('a note dropped on a folder tile moves there, and a file dropped on the card is stored', async () => {
  const app = await startApp(shared.display);
  try {
    const ids = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Dansk', 'sky', 'book');
      const folder = await data.createFolder(subject, null, 'Kapitel 4');
      const note = await data.createNote(subject, null, 'note', 'Analyse');
      return { subject, folder, note };`);
    await app.execute(`location.hash = '#/subjects/${ids.subject}';`);
    await waitFor(() => app.execute('return document.querySelector("[data-testid=folder-tile]") !== null;'), { what: 'the tile' });
    const dropped = await app.execute(`
      const drop = (target, fill) => {
        const data = new DataTransfer();
        fill(data);
        for (const type of ['dragenter', 'dragover', 'drop']) {
          target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data }));
        }
        return [...data.types];
      };
      const tile = document.querySelector('[data-testid=folder-tile]');
      const card = document.querySelector('[data-testid=workspace-card]');
      return {
        note: drop(tile, (data) => data.setData('tavrun/note', '${ids.note}')),
        file: drop(card, (data) => data.items.add(new File(['hej'], 'Tavle.txt', { type: 'text/plain' }))),
      };`);
    assert.deepEqual(dropped.note, ['tavrun/note']);
    assert.ok(dropped.file.includes('Files'), dropped.file.join(','));
    await waitFor(
      () => withData(app, `
        const note = await data.getNote('${ids.note}');
        const files = await data.listLooseFiles('${ids.subject}', null);
        return note.folder_id === '${ids.folder}' && files.map((f) => f.file_name).join() === 'Tavle.txt';`),
      { what: 'the moved note and the stored file' },
    );
  } finally {
    await app.stop({ removeData: true });
  }
});
