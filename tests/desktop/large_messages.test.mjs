// Large messages on the real binary. Groups: a batch of 100,000 statements
// leaves the channel free for a small write sent just after it, and lands
// whole; a body over the limit is refused as too large and the channel goes on;
// a note of megabytes, whose write the data layer sends as the bytes of its
// JSON text, is stored as it was.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { inPage as runInPage } from './ipc.mjs';
import { withData } from './seed.mjs';
import { sharedApp } from './shared_app.mjs';

/** Runs `body` in the page with `ipc` and `db` (the database's name) in scope. */
const inPage = (app, body, ...args) => runInPage(app, `const db = 'sqlite:tavrun.db';\n${body}`, ...args);

const shared = sharedApp();

test('a small write sent just after a batch of 100,000 statements finishes well before it', async () => {
  const outcome = await inPage(
    shared.app,
    `await ipc.invoke('db_batch', { db, stmts: [{ sql: 'CREATE TABLE big (id INTEGER PRIMARY KEY, title TEXT, body TEXT)', params: [] }] });
     const stmts = [];
     for (let i = 0; i < arguments[0]; i += 1) {
       stmts.push({ sql: 'INSERT INTO big (id, title, body) VALUES (?, ?, ?)',
                    params: [i, 'Note ' + i, 'Noter til time ' + i + ': fotosyntese, celleånding og enzymer.'] });
     }
     const order = [];
     const bigWrite = ipc.invoke('db_batch', { db, stmts }).then(() => { order.push('big'); return performance.now(); });
     // The big one's text has been made by now; the clock starts when both are on their way.
     const sent = performance.now();
     const smallWrite = ipc.invoke('db_batch', { db, stmts: [
       { sql: 'INSERT INTO setting (key, value) VALUES (?, ?)', params: ['e2e.small', 'lille'] }] })
       .then(() => { order.push('small'); return performance.now(); });
     const [bigDone, smallDone] = await Promise.all([bigWrite, smallWrite]);
     const rows = await ipc.invoke('plugin:sql|select', { db, query: 'SELECT count(*) AS n, max(id) AS last FROM big', values: [] });
     const small = await ipc.invoke('plugin:sql|select', { db, query: "SELECT value FROM setting WHERE key = 'e2e.small'", values: [] });
     return { order, big: bigDone - sent, smallTime: smallDone - sent, rows, small };`,
    100000,
  );
  assert.equal(outcome.error, undefined, String(outcome.error));
  const { order, big, smallTime, rows, small } = outcome.value;
  assert.deepEqual(order, ['small', 'big']);
  // It waits for the page's message ahead of it to arrive, not for its parse or its run.
  assert.ok(smallTime < big / 2, `small write after ${smallTime} ms, the big one after ${big} ms`);
  assert.deepEqual(rows, [{ n: 100000, last: 99999 }]);
  assert.deepEqual(small, [{ value: 'lille' }]);
});

test('a body over 64 MB is refused as too large, and the channel answers on', async () => {
  const outcome = await inPage(
    shared.app,
    `const refused = await ipc.invoke('db_batch', { db, stmts: [
       { sql: 'INSERT INTO setting (key, value) VALUES (?, ?)', params: ['e2e.huge', 'x'.repeat(64 * 1024 * 1024)] }] })
       .then(() => 'answered', (error) => error);
     const after = await ipc.invoke('plugin:sql|select', { db, query: "SELECT count(*) AS n FROM setting WHERE key = 'e2e.huge'", values: [] });
     return { refused, after };`,
  );
  assert.deepEqual(outcome, {
    value: { refused: { code: 'too-large', detail: 'the body is over 64 MB' }, after: [{ n: 0 }] },
  });
});

test('a note of several megabytes saved through the data layer is stored character for character', async () => {
  const stored = await withData(
    shared.app,
    `const education = await data.createEducation('Gymnasiet');
     const year = await data.createYear(education, '1.g');
     const subject = await data.createSubject(year, 'Fag', 'mint', 'book');
     const id = await data.createNote(subject, null, 'sheet', 'Stort ark');
     // Every worker the page starts from now on, and whether it failed.
     const workers = [];
     const Original = window.Worker;
     window.Worker = class extends Original {
       constructor(url, options) {
         super(url, options);
         const entry = { url: String(url), failed: false };
         workers.push(entry);
         this.addEventListener('error', () => (entry.failed = true));
       }
     };
     // Quotes, backslashes, line feeds and letters beyond ASCII, over a million characters.
     const text = 'Æble "ø" \\\\ 3,5 €\\n😀 '.repeat(args[0]);
     const json = JSON.stringify({ rows: [[text]] });
     await data.saveNoteContent(id, json, text);
     const [row] = await data.query('SELECT content_json AS json, content_text AS text FROM note WHERE id = ?', [id]);
     window.Worker = Original;
     const bodyWorkers = workers.filter((worker) => worker.url.includes('batchBody.worker')).map(({ failed }) => ({ failed }));
     return { json: row.json === json, text: row.text === text, length: row.text.length, bodyWorkers };`,
    100_000,
  );
  // The body was made in the worker, not by the fallback on the page.
  assert.deepEqual(stored, { json: true, text: true, length: 2_000_000, bodyWorkers: [{ failed: false }] });
});
