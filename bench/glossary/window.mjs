// The glossary page in the real window over 2 000 notes (the host's SQLite,
// discovery in the page's worker), each figure beside a floor measured in
// the same run through the same data layer.
//
//   node bench/glossary/window.mjs [reloads]   (TAVRUN_BINARY picks the app)
//
// - first visit: from following the sidebar's address to the page showing
//   "<n> fundet i dine noter". Floor: one read of every note's text and
//   editor JSON through the page's data layer, which any discovery needs
//   once. The window does it once (the kept discovery lives as long as the
//   window), so it is one figure.
// - visit after one note changed: the page left, one note saved, the page
//   followed again. Floor: one read of every note's id and change time and
//   of the changed note's text. p50 and p95 over the reloads.
// Beside them, to show where the time goes: the page's own reads for a first
// visit (the notes listed with their places, then their texts by id), and
// one discovery run over every note in a fresh worker of the page's own
// (the copy to it included).
// Goal: first visit ≤ 300 ms.
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { withData } from '../../tests/desktop/seed.mjs';
import { percentile, seededRandom } from '../stats.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const reloads = Number(process.argv[2] ?? 5);
const NOTES = 2_000;
const NOTE_CHARS = 5_000;
const SUBJECTS = 12;
const FIRST_GOAL_MS = 300;

const rand = seededRandom(20261231);
const pick = (list) => list[Math.floor(rand() * list.length)];
const ONSETS = ['b', 'd', 'f', 'g', 'h', 'k', 'l', 'm', 'n', 'p', 'r', 's', 't', 'v', 'br', 'kr', 'sk', 'st', 'tr'];
const VOWELS = ['a', 'e', 'i', 'o', 'u', 'y', 'æ', 'ø', 'å'];
const CODAS = ['', 'n', 'r', 'l', 'nd', 'st', 'k', 'g', 'm', 'ng', 's'];
const SMALL = ['og', 'i', 'det', 'at', 'en', 'den', 'til', 'er', 'som', 'på', 'de', 'med', 'af', 'for', 'ikke', 'der'];
const stem = () => Array.from({ length: 1 + Math.floor(rand() * 3) }, () => pick(ONSETS) + pick(VOWELS) + pick(CODAS)).join('');
const VOCABULARY = Array.from({ length: 20_000 }, stem);
const word = () => (rand() < 0.4 ? pick(SMALL) : VOCABULARY[Math.floor(Math.exp(rand() * Math.log(VOCABULARY.length))) - 1]);

function sentence() {
  const words = Array.from({ length: 6 + Math.floor(rand() * 12) }, word);
  words[0] = words[0].charAt(0).toUpperCase() + words[0].slice(1);
  return `${words.join(' ')}.`;
}

/** A note's plain text and its editor JSON: paragraphs, a few definition lines and bold words. */
function note() {
  const lines = [];
  let length = 0;
  while (length < NOTE_CHARS) {
    const line = rand() < 0.08 ? `${stem()}: ${sentence()}` : Array.from({ length: 3 }, sentence).join(' ');
    lines.push(line);
    length += line.length + 1;
  }
  const bold = Array.from({ length: 3 }, stem);
  const paragraphs = [
    ...lines.map((line) => ({ type: 'paragraph', content: [{ type: 'text', text: line }] })),
    ...bold.map((text) => ({ type: 'paragraph', content: [{ type: 'text', text, marks: [{ type: 'bold' }] }] })),
  ];
  return { text: [...lines, ...bold].join('\n'), json: JSON.stringify({ type: 'doc', content: paragraphs }) };
}

const ms = (value) => `${value.toFixed(1).padStart(7)} ms`;
const row = (label, figure, floor, goal = '') =>
  console.log(`${label.padEnd(34)}${ms(figure)}   floor ${ms(floor)}   ratio ${(figure / floor).toFixed(2)}×   ${goal}`);

// Follows an address and answers once the glossary shows its count of found terms.
const VISIT = `
  const done = arguments[arguments.length - 1];
  const start = performance.now();
  location.hash = '#/terms';
  const look = () => {
    const found = document.querySelector('.glossary-found');
    if (found) done({ ms: performance.now() - start, text: found.textContent });
    else requestAnimationFrame(look);
  };
  look();`;

const display = await startDisplay();
const app = await startApp(display);
try {
  const subjects = await withData(app, `
    const education = await data.createEducation('STX');
    const year = await data.createYear(education, '1.G');
    await data.setActiveYear(year);
    const ids = [];
    for (let i = 0; i < ${SUBJECTS}; i++) ids.push(await data.createSubject(year, 'Fag ' + i, 'sky', 'book'));
    return ids;`);
  const noteIds = [];
  for (let start = 0; start < NOTES; start += 100) {
    const batch = Array.from({ length: Math.min(100, NOTES - start) }, (_, i) => ({ subject: subjects[(start + i) % SUBJECTS], title: `Note ${start + i}`, ...note() }));
    noteIds.push(
      ...(await withData(app, `
        const ids = [];
        for (const one of args[0]) {
          const id = await data.createNote(one.subject, null, 'note', one.title);
          await data.saveNoteContent(id, one.json, one.text);
          ids.push(id);
        }
        return ids;`, batch)),
    );
  }
  console.log(`${NOTES} notes of about ${NOTE_CHARS} characters in ${SUBJECTS} subjects`);

  // Once before timing, so that the floor and the page read from the same warm database.
  await withData(app, `await data.query('SELECT id, content_text, content_json FROM note');`);
  const firstFloor = await withData(app, `
    const start = performance.now();
    const rows = await data.query('SELECT id, content_text, content_json FROM note');
    return rows.length === ${NOTES} ? performance.now() - start : -1;`);
  const pageReads = await withData(app, `
    const start = performance.now();
    const notes = await data.listNotesWithPlace();
    const ids = notes.map((note) => note.id);
    await Promise.all([data.noteTextsById(ids), data.noteJsonById(ids)]);
    return performance.now() - start;`);
  const first = await app.executeAsync(VISIT);
  console.log(`first visit shows "${first.text}"`);
  row('first visit', first.ms, firstFloor, `goal ≤ ${FIRST_GOAL_MS} ms: ${first.ms <= FIRST_GOAL_MS ? 'met' : 'NOT met'}`);
  row('  of it, the page\'s reads alone', pageReads, firstFloor);
  // The worker's hashed address, from the interface the binary embeds (built from dist/).
  const workerScript = `/assets/${readdirSync(path.join(root, 'dist/assets')).find((name) => /^discovery\.worker-.*\.js$/.test(name))}`;
  const inWorker = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const args = Array.prototype.slice.call(arguments, 0, -1);
    window.__TAVRUN_AUTOMATION__.loadData().then(async (data) => {
      const script = args[0];
      const rows = await data.query('SELECT id, title, subject_id, updated_at, content_text, content_json FROM note');
      const changed = rows.map((row) => ({ id: row.id, title: row.title, text: row.content_text, json: row.content_json,
        subjectId: row.subject_id, subjectName: row.subject_id, subjectColor: 'sky', topic: 'Generelt', updatedAt: row.updated_at }));
      const worker = new Worker(script, { type: 'module' });
      const start = performance.now();
      worker.onerror = (event) => done({ error: 'worker: ' + event.message });
      worker.onmessage = (event) => {
        worker.terminate();
        done({ ms: performance.now() - start, terms: event.data.terms?.length ?? -1 });
      };
      worker.postMessage({ notes: changed });
      worker.postMessage({ run: 1, order: changed.map((note) => note.id), known: [], hidden: [] });
    }).catch((error) => done({ error: String(error) }));`, workerScript);
  if (inWorker.error) throw new Error(inWorker.error);
  row(`  of it, discovery in a worker (${inWorker.terms})`, inWorker.ms, firstFloor);

  const visits = [];
  const floors = [];
  for (let round = 0; round < reloads; round++) {
    const changed = noteIds[Math.floor(rand() * noteIds.length)];
    const { text, json } = note();
    await app.execute(`location.hash = '#/';`);
    await waitFor(() => app.execute('return document.querySelector(".glossary-found") === null;'), { what: 'the page left' });
    floors.push(
      await withData(app, `
        await data.saveNoteContent(args[0], args[1], args[2]);
        const start = performance.now();
        await data.query('SELECT id, updated_at FROM note');
        await data.query('SELECT content_text, content_json FROM note WHERE id = ?', [args[0]]);
        return performance.now() - start;`, changed, json, text),
    );
    visits.push((await app.executeAsync(VISIT)).ms);
  }
  row(`visit after one change, p50 (${reloads})`, percentile(visits, 0.5), percentile(floors, 0.5));
  row(`visit after one change, p95 (${reloads})`, percentile(visits, 0.95), percentile(floors, 0.95));
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}
