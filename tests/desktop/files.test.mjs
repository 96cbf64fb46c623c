// Attachments in the real window: a file chosen in the host's open dialog is
// copied by the host under attachments/ with the same bytes (from the file
// list and from the editor's picture button), and deleting the note moves it
// into attachments/.trash under its removal time; the viewer
// shows a PDF (with the web view's own PDF viewer) and a picture from the
// host's attachment address; that address serves ranges of stored files and
// nothing else of the data folder, and a stored HTML file framed from it runs
// no script.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { mkdir, readdir, readFile, symlink, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { clickText } from './elements.mjs';
import { seedSubjectFile, withData } from './seed.mjs';

const shared = sharedDisplay('tavrun-files-');

test('a file chosen in the dialog for a note is stored whole by the host and goes to the trash with the note', async () => {
  const source = path.join(shared.scratch, 'Min rapport (endelig).pdf');
  const bytes = Buffer.concat([Buffer.from('%PDF-1.4\n'), randomBytes(300_000), Buffer.from([0, 255, 0])]);
  await writeFile(source, bytes);

  const app = await startApp(shared.display, { args: [`--test-open=${source}`] });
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
    await app.execute(`[...document.querySelectorAll('.attachment-list button')].find((b) => b.textContent.includes('Vedhæft filer')).click();`);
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
    const subjectId = await seedSubjectFile(app, {
      base64: Buffer.from(PDF_TEXT.replaceAll('\\n', '\n'), 'latin1').toString('base64'),
      name: 'Kilde.pdf',
      type: 'application/pdf',
    });
    await app.execute(`location.hash = '#/subjects/${subjectId}';`);
    await clickText(app, '.workspace-row-main .row-title', 'Kilde.pdf');
    const inner = await waitFor(
      () => app.execute(`const frame = document.querySelector('iframe.viewer-pdf');
        const shown = frame?.contentDocument?.querySelector('iframe');
        return frame && frame.src.startsWith('tavrun://localhost/attachment/') && shown ? shown.getAttribute('src') : false;`),
      { what: 'the PDF in the viewer frame', timeout: 10000 },
    );
    assert.match(inner, /^webkit-pdfjs-viewer:/);
  } finally {
    await app.stop({ removeData: true });
  }
});

// A 2×1 PNG, one red pixel and one blue, written by ImageMagick
// (convert -size 1x1 xc:red xc:blue +append -strip PNG24:out.png). It must be
// whole: the web view reports a damaged picture as loaded or as failed by
// timing alone, so the tests read its pixels back.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAAD0lEQVQI12P4z8DAwPAfAAcAAf921adgAAAAAElFTkSuQmCC',
  'base64',
);
const RED_BLUE = [[255, 0, 0, 255], [0, 0, 255, 255]];

/** The two pixels of the loaded picture `selector` finds, as the page's canvas reads them. */
function drawnPixels(app, selector) {
  return app.execute(`const image = document.querySelector(${JSON.stringify(selector)});
    const canvas = document.createElement('canvas');
    canvas.width = 2;
    canvas.height = 1;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, 2, 1).data;
    return [Array.from(data.slice(0, 4)), Array.from(data.slice(4, 8))];`);
}

test('the viewer draws a stored picture from the attachment address', async () => {
  const app = await startApp(shared.display);
  try {
    const subjectId = await seedSubjectFile(app, { base64: PNG.toString('base64'), name: 'Tavle.png', type: 'image/png' });
    await app.execute(`location.hash = '#/subjects/${subjectId}';`);
    await clickText(app, '.workspace-row-main .row-title', 'Tavle.png');
    const drawn = await waitFor(
      () => app.execute(`const image = document.querySelector('img.viewer-image');
        return image && image.complete && image.naturalWidth > 0 ? { src: image.src, width: image.naturalWidth } : false;`),
      { what: 'the picture in the viewer' },
    );
    assert.match(drawn.src, /^tavrun:\/\/localhost\/attachment\/[0-9a-f-]{36}-Tavle\.png$/);
    assert.equal(drawn.width, 2);
    assert.deepEqual(await drawnPixels(app, 'img.viewer-image'), RED_BLUE);
  } finally {
    await app.stop({ removeData: true });
  }
});

test('a picture chosen in the dialog from the editor\'s picture button is copied by the host and drawn in the text', async () => {
  const source = path.join(shared.scratch, 'Tavle fra timen.png');
  await writeFile(source, PNG);
  const app = await startApp(shared.display, { args: [`--test-open=${source}`] });
  try {
    const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasium');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Dansk', 'sky', 'book');
      return data.createNote(subject, null, 'note', 'Analyse');`);
    await app.execute(`location.hash = '#/notes/${noteId}';`);
    await waitFor(
      () => app.execute(`const button = document.querySelector('button[title^="Indsæt billede"]');
        if (button) button.click();
        return button !== null;`),
      { what: 'the editor\'s picture button' },
    );
    const drawn = await waitFor(
      () => app.execute(`const image = document.querySelector('.ProseMirror img');
        return image && image.complete && image.naturalWidth > 0 ? image.src : false;`),
      { what: 'the picture in the text', timeout: 15000 },
    ).catch(async (error) => {
      // What the page holds instead tells a lost click from a picture that did not load.
      const text = await app.execute(`return document.querySelector('.ProseMirror')?.outerHTML.slice(0, 600) ?? 'no editor';`);
      const toasts = await app.execute(`return [...document.querySelectorAll('.toast')].map((toast) => toast.textContent);`);
      throw new Error(`${error.message}; the text: ${text}; toasts: ${JSON.stringify(toasts)}; screenshot: ${await app.screenshot('picture-button-failed')}`);
    });
    assert.match(drawn, /^tavrun:\/\/localhost\/attachment\/[0-9a-f-]{36}-Tavle_fra_timen\.png$/);
    assert.deepEqual(await drawnPixels(app, '.ProseMirror img'), RED_BLUE);
    const stored = (await readdir(path.join(app.dataDir, 'attachments'))).filter((name) => !name.startsWith('.'));
    assert.equal(stored.length, 1);
    assert.ok((await readFile(path.join(app.dataDir, 'attachments', stored[0]))).equals(PNG));
  } finally {
    await app.stop({ removeData: true });
  }
});

test('the attachment address serves stored files with ranges, and nothing else of the data folder', async () => {
  const app = await startApp(shared.display);
  try {
    const folder = path.join(app.dataDir, 'attachments');
    await mkdir(path.join(folder, '.trash'), { recursive: true });
    const bytes = Buffer.from(Array.from({ length: 1000 }, (_, i) => i % 251));
    await writeFile(path.join(folder, 'id-Noter æ.bin'), bytes);
    await writeFile(path.join(folder, 'id-Side.pdf'), '%PDF-1.4');
    await writeFile(path.join(folder, '.trash', '1700000000__id-gammel.pdf'), 'old');
    await writeFile(path.join(shared.scratch, 'hemmelig.txt'), 'secret');
    await symlink(path.join(shared.scratch, 'hemmelig.txt'), path.join(folder, 'id-link.txt'));
    const answers = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const base = 'tavrun://localhost/attachment/';
      const ask = async (name, init) => {
        const response = await fetch(base + name, init);
        const body = new Uint8Array(await response.arrayBuffer());
        return { status: response.status, range: response.headers.get('Content-Range'), length: body.length,
          first: body[0], last: body[body.length - 1], type: response.headers.get('Content-Type'),
          nosniff: response.headers.get('X-Content-Type-Options') };
      };
      (async () => ({
        whole: await ask(encodeURIComponent('id-Noter æ.bin')),
        part: await ask(encodeURIComponent('id-Noter æ.bin'), { headers: { Range: 'bytes=10-19' } }),
        tail: await ask(encodeURIComponent('id-Noter æ.bin'), { headers: { Range: 'bytes=-5' } }),
        past: await ask(encodeURIComponent('id-Noter æ.bin'), { headers: { Range: 'bytes=1000-' } }),
        pdf: await ask('id-Side.pdf'),
        post: await ask('id-Side.pdf', { method: 'POST', body: 'x' }),
        refused: await Promise.all(['..%2Ftavrun.db', '%2E%2E%2Ftavrun.db', '.trash', '.trash%2F1700000000__id-gammel.pdf',
          'id-link.txt', 'id-mangler.pdf', '', '..%5Ctavrun.db'].map(async (name) => (await ask(name)).status)),
      }))().then(done, (error) => done({ error: String(error) }));`);
    assert.equal(answers.error, undefined, answers.error);
    assert.deepEqual(
      { status: answers.whole.status, length: answers.whole.length, first: answers.whole.first, last: answers.whole.last },
      { status: 200, length: 1000, first: 0, last: 999 % 251 },
    );
    assert.equal(answers.whole.nosniff, 'nosniff');
    assert.deepEqual(
      { status: answers.part.status, range: answers.part.range, length: answers.part.length, first: answers.part.first },
      { status: 206, range: 'bytes 10-19/1000', length: 10, first: 10 },
    );
    assert.deepEqual(
      { status: answers.tail.status, range: answers.tail.range, length: answers.tail.length, last: answers.tail.last },
      { status: 206, range: 'bytes 995-999/1000', length: 5, last: 999 % 251 },
    );
    assert.deepEqual({ status: answers.past.status, range: answers.past.range }, { status: 416, range: 'bytes */1000' });
    assert.equal(answers.pdf.type, 'application/pdf');
    assert.equal(answers.post.status, 405);
    assert.deepEqual(answers.refused, [404, 404, 404, 404, 404, 404, 404, 404]);

    // A stored HTML file framed by the page runs no script and cannot reach the page.
    await writeFile(path.join(folder, 'id-side.html'),
      '<p id="p">side</p><script>parent.document.title = "overtaget"; document.title = "kørte";</script>');
    const title = await app.title();
    const framed = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const frame = document.createElement('iframe');
      frame.onload = () => setTimeout(() => done({ reachable: frame.contentDocument !== null, title: document.title }), 300);
      frame.src = 'tavrun://localhost/attachment/id-side.html';
      document.body.append(frame);`);
    assert.deepEqual(framed, { reachable: false, title });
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
