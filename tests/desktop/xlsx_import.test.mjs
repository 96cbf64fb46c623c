// An Excel workbook made into sheet notes in the real window: LibreOffice
// writes a workbook of two sheets from a flat spreadsheet made here, it is
// stored on a subject and opened from the workspace's file list, and "Lav
// til TAVRUN-ark" in the viewer reads it (in the web view's worker) and
// opens the first new note. The host's database holds both sheets with
// their values and formulas; the workbook itself stays where it was.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { workbookFromLibreOffice } from '../libreOffice.mjs';
import { waitUntilEqual } from '../poll.mjs';
import { sqlite, startApp, waitFor } from './harness.mjs';
import { clickText } from './elements.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { RECORD_TOASTS, SHOWN_TOASTS } from '../shownToasts.mjs';
import { seedSubjectFile } from './seed.mjs';

const shared = sharedDisplay();
// Every toast text shown since RECORD_TOASTS ran; a failed import says why in one.
const TOASTS_SHOWN = `return (${SHOWN_TOASTS}).map((text) => text.trim());`;
const FILE_NAME = 'Regnskab.xlsx';

// The workers the page starts and what they do: the read must run in one, or
// a big workbook would hold the window while it is read on the page.
const WATCH_WORKERS = `
  const PageWorker = window.Worker;
  window.__workers = [];
  window.Worker = class extends PageWorker {
    constructor(url, options) {
      super(url, options);
      window.__workers.push(String(url).replace(/^.*\\//, ''));
      this.addEventListener('message', () => window.__workers.push('answered'));
      this.addEventListener('error', (event) => window.__workers.push(\`failed: \${event.message}\`));
    }
  };`;

test('a workbook opened in the workspace becomes sheet notes with its values and formulas', async () => {
  const bytes = (
    await workbookFromLibreOffice({
      Budget: [['Post', 'Beløb'], ['Husleje', 4250.5], ['Mad', 1800], ['I alt', '=SUM([.B2:.B3])']],
      Data: [['007', 3.25]],
    })
  ).toString('base64');
  const app = await startApp(shared.display);
  const dbFile = path.join(app.dataDir, 'tavrun.db');
  try {
    const subjectId = await seedSubjectFile(app, {
      base64: bytes,
      name: FILE_NAME,
      type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
    });
    await app.execute(`location.hash = '#/subjects/${subjectId}';`);
    await clickText(app, '.workspace-row-main .row-title', FILE_NAME);
    await app.execute(RECORD_TOASTS);
    await app.execute(WATCH_WORKERS);
    await clickText(app, '[role=dialog] button', 'Lav til TAVRUN-ark');

    const noteId = await waitFor(
      () => app.execute('return /^#\\/notes\\/([\\w-]+)$/.exec(location.hash)?.[1] ?? null;'),
      { what: 'the first new note\'s page', timeout: 30000 },
    ).catch(async (error) => {
      throw new Error(`${error.message}; toasts: ${JSON.stringify(await app.execute(TOASTS_SHOWN))}`);
    });
    await waitUntilEqual(() => app.execute(TOASTS_SHOWN), ['Arket er klar til at arbejde videre med'], 'the toasts');
    assert.equal(
      await sqlite(dbFile, `SELECT group_concat(kind || '|' || title || '|' || json_extract(content_json, '$.rows'), char(10)) FROM (SELECT * FROM note ORDER BY title)`),
      [
        'sheet|Regnskab – Budget|[["Post","Beløb"],["Husleje","4250,5"],["Mad","1800"],["I alt","=SUM(B2:B3)"]]',
        `sheet|Regnskab – Data|[["'007","3,25"]]`,
      ].join('\n'),
    );
    assert.equal(await sqlite(dbFile, `SELECT title FROM note WHERE id = '${noteId}'`), 'Regnskab – Budget');
    assert.match(await sqlite(dbFile, `SELECT content_text FROM note WHERE id = '${noteId}'`), /I alt {2}6050,5/);
    const workers = await app.execute('return window.__workers;');
    assert.equal(workers.length, 2, JSON.stringify(workers));
    assert.match(workers[0], /^workbookFile\.worker.*\.js$/);
    assert.equal(workers[1], 'answered');
    await app.screenshot('xlsx-import-note');

    // The viewer makes the notes; the workbook stays on the subject.
    assert.equal(await sqlite(dbFile, `SELECT owner_type || '|' || owner_id || '|' || file_name FROM attachment`), `subject|${subjectId}|${FILE_NAME}`);
  } finally {
    await app.stop({ removeData: true });
  }
});
