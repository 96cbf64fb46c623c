// Text in attached images, in the real window with the real recognition
// engine: a picture of a Danish line attached to a note is read by the
// indexer in the background (its worker and data from our own assets, under
// the content security policy), the search palette then finds the file by a
// word in it, and no recognition worker is left once the pass is over.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import { startApp, startDisplay, waitFor } from './harness.mjs';

const execFileAsync = promisify(execFile);

let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

/** Runs `body` (the text of an async function of the data layer) in the page; answers its result. */
async function withData(app, body) {
  const answer = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    (async (data) => { ${body} })(await window.__TAVRUN_AUTOMATION__.loadData())
      .then((value) => done({ value }), (error) => done({ error: String(error) }));`);
  assert.equal(answer.error, undefined, answer.error);
  return answer.value;
}

// Every worker the page starts from now on, with whether it was ended.
const WATCH_WORKERS = `
  const Original = window.Worker;
  window.__workers = [];
  window.Worker = class extends Original {
    constructor(url, options) {
      super(url, options);
      const entry = { url: String(url), ended: false };
      window.__workers.push(entry);
      const terminate = this.terminate.bind(this);
      this.terminate = () => { entry.ended = true; terminate(); };
    }
  };`;

// A line of dark text on white, drawn in the page as a camera would not: a
// clean PNG, large enough for recognition.
const DRAW_PNG = `
  const canvas = document.createElement('canvas');
  canvas.width = 900;
  canvas.height = 160;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#111';
  context.font = '56px sans-serif';
  context.fillText('Rødgrød med fløde', 40, 100);
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  return new File([blob], 'Tavlefoto.png', { type: 'image/png' });`;

test('a picture of "Rødgrød med fløde" becomes text that the palette finds; no engine worker is left', async () => {
  const app = await startApp(display);
  try {
    await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
    await app.execute(WATCH_WORKERS);
    const fileId = await withData(
      app,
      `const education = await data.createEducation('STX');
      const year = await data.createYear(education, '1.G');
      await data.setActiveYear(year);
      const subject = await data.createSubject(year, 'Madkundskab', 'mint', 'bio');
      const note = await data.createNote(subject, null, 'note', 'Desserter');
      const file = await (async () => { ${DRAW_PNG} })();
      return (await data.addAttachment('note', note, file)).id;`,
    );

    const stored = await waitFor(
      async () => {
        const row = await withData(app, `return data.getAttachmentText(${JSON.stringify(fileId)});`);
        return row && row.status !== undefined ? row : null;
      },
      { what: 'the text of the picture', timeout: 60000 },
    );
    assert.equal(stored.status, 'ok', `status ${stored.status}`);
    assert.match(stored.text, /Rødgrød/);

    const workers = await app.execute('return window.__workers;');
    assert.ok(workers.some((worker) => worker.url.endsWith('/ocr/worker.min.js')), JSON.stringify(workers));
    await waitFor(
      async () => (await app.execute('return window.__workers.every((worker) => worker.ended);')) === true,
      { what: 'the recognition worker to end' },
    );
    assert.equal(await app.execute('return document.querySelector(".indexer-mark");'), null);

    const run = (args) => execFileAsync('xdotool', args, { env: display.env });
    await run(['search', '--sync', '--onlyvisible', '--name', '^TAVRUN$', 'windowfocus', '--sync']);
    await run(['key', 'ctrl+k']);
    await waitFor(() => app.execute('return document.activeElement?.getAttribute("aria-label") === "Søg i alt";'), {
      what: 'the palette field',
    });
    await run(['type', '--delay', '40', 'rødgrød']);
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
