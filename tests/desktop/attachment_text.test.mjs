// Text in attached images, in the real window with the real recognition
// engine: a picture of a Danish line attached to a note is read by the
// indexer in the background (its worker and data from our own assets, under
// the content security policy), the search palette then finds the file by a
// word in it, and no recognition worker is left once the pass is over. A
// scanned PDF (a page that is only a picture) is rendered by pdf.js in its own
// worker and recognised the same way. A PDF built to keep the parser busy for
// hours is ended at the (shortened) time limit: its worker ends and the file
// added before it is read. A workbook's text is read in a worker of its own
// too, so a big one never holds the window.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { strToU8, zipSync } from 'fflate';

import { focusAppWindow, startApp, waitFor, xdotool } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';

const shared = sharedDisplay();

// Every worker the page starts from now on, with whether it was ended.
const WATCH_WORKERS = `
  const Original = window.Worker;
  window.__workers = [];
  window.Worker = class extends Original {
    constructor(url, options) {
      super(url, options);
      const entry = { url: String(url), ended: false, failed: false };
      window.__workers.push(entry);
      this.addEventListener('error', () => (entry.failed = true));
      const terminate = this.terminate.bind(this);
      this.terminate = () => { entry.ended = true; terminate(); };
    }
  };`;

// A line of dark text on white, drawn in the page as a camera would not: a
// clean picture, large enough for recognition.
const drawLine = (type) => `
  const canvas = document.createElement('canvas');
  canvas.width = 900;
  canvas.height = 160;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#111';
  context.font = '56px sans-serif';
  context.fillText('Rødgrød med fløde', 40, 100);
  return new Promise((resolve) => canvas.toBlob(resolve, '${type}', 0.95));`;

const DRAW_PNG = `
  const blob = await (async () => { ${drawLine('image/png')} })();
  return new File([blob], 'Tavlefoto.png', { type: 'image/png' });`;

// A one-page PDF whose page is nothing but that line as a JPEG picture, as a
// scanner makes them: no text layer at all.
const DRAW_SCANNED_PDF = `
  const jpeg = new Uint8Array(await (await (async () => { ${drawLine('image/jpeg')} })()).arrayBuffer());
  const parts = [];
  const offsets = [];
  let length = 0;
  const add = (part) => {
    const bytes = typeof part === 'string' ? Uint8Array.from(part, (char) => char.charCodeAt(0)) : part;
    parts.push(bytes);
    length += bytes.length;
  };
  const object = (id, body, stream) => {
    offsets[id] = length;
    add(id + ' 0 obj\\n' + body);
    if (stream) add('\\nstream\\n'), add(stream), add('\\nendstream');
    add('\\nendobj\\n');
  };
  const content = 'q 450 0 0 80 0 0 cm /Im1 Do Q';
  add('%PDF-1.4\\n');
  object(1, '<< /Type /Catalog /Pages 2 0 R >>');
  object(2, '<< /Type /Pages /Kids [3 0 R] /Count 1 >>');
  object(3, '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 450 80] /Resources << /XObject << /Im1 4 0 R >> >> /Contents 5 0 R >>');
  object(4, '<< /Type /XObject /Subtype /Image /Width 900 /Height 160 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length ' + jpeg.length + ' >>', jpeg);
  object(5, '<< /Length ' + content.length + ' >>', content);
  const xref = length;
  add('xref\\n0 6\\n0000000000 65535 f \\n' + offsets.slice(1).map((at) => String(at).padStart(10, '0') + ' 00000 n \\n').join(''));
  add('trailer\\n<< /Size 6 /Root 1 0 R >>\\nstartxref\\n' + xref + '\\n%%EOF\\n');
  return new File(parts, 'Skanning.pdf', { type: 'application/pdf' });`;

/** Attaches the file `draw` makes to a new note; answers the attachment's id. */
async function attachToNewNote(app, draw) {
  return withData(
    app,
    `const education = await data.createEducation('STX');
    const year = await data.createYear(education, '1.G');
    await data.setActiveYear(year);
    const subject = await data.createSubject(year, 'Madkundskab', 'mint', 'bio');
    const note = await data.createNote(subject, null, 'note', 'Desserter');
    const file = await (async () => { ${draw} })();
    return (await data.addAttachment('note', note, file)).id;`,
  );
}

/** The stored text of an attachment once the indexer has written it. */
function storedText(app, fileId) {
  return waitFor(
    async () => (await withData(app, `return data.getAttachmentText(${JSON.stringify(fileId)});`)) ?? null,
    { what: 'the text of the file', timeout: 60000 },
  );
}

async function allWorkersEnded(app) {
  await waitFor(async () => (await app.execute('return window.__workers.every((worker) => worker.ended);')) === true, {
    what: 'the recognition worker to end',
  });
}

test('a picture of "Rødgrød med fløde" becomes text that the palette finds; no engine worker is left', async () => {
  const app = await startApp(shared.display);
  try {
    await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
    await app.execute(WATCH_WORKERS);
    const fileId = await attachToNewNote(app, DRAW_PNG);

    const stored = await storedText(app, fileId);
    assert.equal(stored.status, 'ok', `status ${stored.status}`);
    assert.match(stored.text, /Rødgrød/);

    const workers = await app.execute('return window.__workers;');
    assert.deepEqual(
      workers.map(({ url, failed }) => ({ url, failed })),
      [{ url: 'tavrun://localhost/ocr/worker.min.js', failed: false }],
    );
    await allWorkersEnded(app);
    assert.equal(await app.execute('return document.querySelector(".indexer-mark");'), null);

    await focusAppWindow(shared.display);
    await xdotool(shared.display, ['key', 'ctrl+k']);
    await waitFor(() => app.execute('return document.activeElement?.getAttribute("aria-label") === "Søg i alt";'), {
      what: 'the palette field',
    });
    await xdotool(shared.display, ['type', '--delay', '40', 'rødgrød']);
    await waitFor(
      async () =>
        JSON.stringify(
          await app.execute('return [...document.querySelectorAll(".palette-row-title")].map((title) => title.textContent);'),
        ) === '["Tavlefoto.png"]',
      { what: 'the file among the results' },
    );
  } finally {
    await app.stop({ removeData: true });
  }
});

test('a scanned PDF page is rendered in the pdf.js worker and recognised', async () => {
  const app = await startApp(shared.display);
  try {
    await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
    await app.execute(WATCH_WORKERS);
    const fileId = await attachToNewNote(app, DRAW_SCANNED_PDF);

    const stored = await storedText(app, fileId);
    assert.equal(stored.status, 'ok', `status ${stored.status}`);
    assert.match(stored.text, /Rødgrød/);

    // Both workers come from our own origin and started; neither fell back.
    const workers = await app.execute('return window.__workers;');
    assert.deepEqual(
      workers.map(({ url, failed }) => ({ url: url.replace(/-[\w-]+\.mjs$/, '.mjs'), failed })).sort((a, b) => a.url.localeCompare(b.url)),
      [
        { url: 'tavrun://localhost/assets/pdf.worker.min.mjs', failed: false },
        { url: 'tavrun://localhost/ocr/worker.min.js', failed: false },
      ],
    );
    await waitFor(
      async () => (await app.execute('return window.__workers.find((worker) => worker.url.includes("/ocr/")).ended;')) === true,
      { what: 'the recognition worker to end' },
    );
  } finally {
    await app.stop({ removeData: true });
  }
});

// A page whose content opens 200,000 nested graphics states: the parser's
// work grows with their square (40,000 take seconds), so reading it would
// hold the worker for minutes.
const DRAW_BUSY_PDF = `
  const content = 'q '.repeat(200000) + 'BT /F1 12 Tf 36 700 Td (Travl side) Tj ET';
  const objects = [
    null,
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [4 0 R] /Count 1 >>',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >>',
    '<< /Length ' + content.length + ' >>\\nstream\\n' + content + '\\nendstream',
  ];
  let out = '%PDF-1.4\\n';
  const offsets = [];
  for (let id = 1; id < objects.length; id++) {
    offsets[id] = out.length;
    out += id + ' 0 obj\\n' + objects[id] + '\\nendobj\\n';
  }
  const xref = out.length;
  out += 'xref\\n0 ' + objects.length + '\\n0000000000 65535 f \\n';
  for (let id = 1; id < objects.length; id++) out += String(offsets[id]).padStart(10, '0') + ' 00000 n \\n';
  out += 'trailer\\n<< /Size ' + objects.length + ' /Root 1 0 R >>\\nstartxref\\n' + xref + '\\n%%EOF\\n';
  return new File([out], 'Travl.pdf', { type: 'application/pdf' });`;

const DRAW_TEXT = `return new File(['Efter den travle fil'], 'efter.txt', { type: 'text/plain' });`;

test('a PDF that keeps the parser busy is ended at the time limit: its worker ends and the next file is read', async () => {
  const app = await startApp(shared.display);
  try {
    await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
    await app.execute(WATCH_WORKERS);
    const limited = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      window.__TAVRUN_AUTOMATION__.loadIndexer().then((indexer) => {
        indexer.setIndexerDependenciesForTesting({ timeLimitMs: 3000 });
        done(true);
      }, (error) => done(String(error)));`);
    assert.equal(limited, true);
    // Newest first: the busy PDF is read before the text file added ahead of it.
    const [textId, busyId] = await withData(
      app,
      `const education = await data.createEducation('STX');
      const year = await data.createYear(education, '1.G');
      await data.setActiveYear(year);
      const subject = await data.createSubject(year, 'Fysik', 'mint', 'bio');
      const note = await data.createNote(subject, null, 'note', 'Filer');
      const text = await data.addAttachment('note', note, await (async () => { ${DRAW_TEXT} })());
      const busy = await data.addAttachment('note', note, await (async () => { ${DRAW_BUSY_PDF} })());
      return [text.id, busy.id];`,
    );

    const busy = await storedText(app, busyId);
    assert.equal(busy.status, 'failed');
    assert.deepEqual(await storedText(app, textId), { text: 'Efter den travle fil', status: 'ok' });
    await waitFor(
      async () => (await app.execute('return window.__workers.filter((worker) => worker.url.includes("pdf.worker")).every((worker) => worker.ended);')) === true,
      { what: 'the PDF worker to end' },
    );
    const pdfWorkers = await app.execute('return window.__workers.filter((worker) => worker.url.includes("pdf.worker")).length;');
    assert.equal(pdfWorkers, 1);
  } finally {
    await app.stop({ removeData: true });
  }
});

// A workbook with a shared string, a number and a text that needs its entities decoded.
const DRAW_XLSX = `
  const bytes = Uint8Array.from(atob(${JSON.stringify(
    Buffer.from(
      zipSync({
        'xl/sharedStrings.xml': strToU8('<sst><si><t>Æbler &amp; pærer</t></si></sst>'),
        'xl/worksheets/sheet1.xml': strToU8(
          '<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>42</v></c></row></sheetData></worksheet>',
        ),
      }),
    ).toString('base64'),
  )}), (char) => char.charCodeAt(0));
  return new File([bytes], 'Indkøb.xlsx');`;

test('a workbook\'s text is read in a worker of its own, which ends once it has answered', async () => {
  const app = await startApp(shared.display);
  try {
    await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
    await app.execute(WATCH_WORKERS);
    const fileId = await attachToNewNote(app, DRAW_XLSX);
    assert.deepEqual(await storedText(app, fileId), { text: 'Æbler & pærer 42', status: 'ok' });
    const workers = await app.execute('return window.__workers.filter((worker) => worker.url.includes("zipText.worker"));');
    assert.deepEqual(workers.map(({ ended, failed }) => ({ ended, failed })), [{ ended: true, failed: false }]);
  } finally {
    await app.stop({ removeData: true });
  }
});
