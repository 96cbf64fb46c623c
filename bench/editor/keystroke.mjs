// Time per keystroke in the note editor on a 100-page document (240,000
// characters, headings, lists, a table, 20 note links): from the key's
// transaction until the editor's change report is done. Measured in the
// browser preview on Debian's chromium and in the desktop window.
//
// The web view's clock ticks in whole milliseconds, so keystrokes are timed
// in groups of 20 and each group gives its mean; percentiles are over groups.
// Three figures per run: the editor as built (the change report serialises
// only when the autosave reads it), the same keystroke with a full
// serialisation of the document and its plain text every time (for
// comparison), and the floor: the same keystroke with no change listener at
// all. Goal: p95 at most 5 ms.
//
// Usage: node bench/editor/keystroke.mjs [chromium|desktop]...
//   TAVRUN_DIST (preview build), TAVRUN_BINARY (desktop build) as for the tests.
import { launchBrowser, DIST, waitForShell } from '../../tests/browser/harness.mjs';
import { serveDirectory } from '../../tests/browser/server.mjs';
import { startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { percentile } from '../stats.mjs';
import { bigDocument } from './bigDocument.mjs';

const GROUPS = 40;
const PER_GROUP = 20;
const GOAL_MS = 5;

/** Runs in the page: makes the notes, the big one last; answers its id. */
const SEED = `
  const [docJson, done] = arguments;
  (async () => {
    const data = await window.__TAVRUN_AUTOMATION__.loadData();
    const education = await data.createEducation('Bench');
    const year = await data.createYear(education, '1.g');
    await data.setActiveYear(year);
    const subject = await data.createSubject(year, 'Biologi', 'mint', 'book');
    const targets = [];
    for (let i = 0; i < 20; i += 1) targets.push({ id: await data.createNote(subject, null, 'note', 'Mål ' + (i + 1)), title: 'Mål ' + (i + 1) });
    const big = await data.createNote(subject, null, 'document', 'Stort dokument');
    // The links point at the notes just made.
    const withIds = JSON.parse(docJson);
    let n = 0;
    const visit = (node) => { if (node.type === 'noteLink') node.attrs = { note: targets[n].id, label: targets[n++].title }; (node.content ?? []).forEach(visit); };
    visit(withIds);
    await data.saveNoteContent(big, JSON.stringify(withIds), '');
    return big;
  })().then(done, (error) => done({ error: String(error) }));`;

/** Runs in the page: times keystrokes in the middle of the document. */
const MEASURE = `
  const [groups, perGroup, done] = arguments;
  const surface = document.querySelector('.ProseMirror');
  const editor = surface.editor;
  const doc = editor.state.doc;
  let middle = 1;
  doc.descendants((node, pos) => { if (middle === 1 && node.isTextblock && pos > doc.content.size / 2) middle = pos + 5; });
  editor.commands.setTextSelection(middle);
  const key = () => editor.view.dispatch(editor.state.tr.insertText('a'));
  const eagerKey = () => { key(); JSON.stringify(editor.state.doc.toJSON()); editor.getText({ blockSeparator: '\\n' }); };
  // The update listeners hold the editor's change report; the floor runs without them.
  const listeners = editor.callbacks.update ?? [];
  const withoutListeners = (press) => () => {
    editor.callbacks.update = [];
    try { press(); } finally { editor.callbacks.update = listeners; }
  };
  const group = (press) => {
    const start = performance.now();
    for (let i = 0; i < perGroup; i += 1) press();
    return (performance.now() - start) / perGroup;
  };
  // Interleaved, so the growing text and the clock's drift weigh on all three alike.
  const floorKey = withoutListeners(key);
  for (let i = 0; i < 3; i += 1) [key, eagerKey, floorKey].forEach(group);
  const built = [];
  const eager = [];
  const floor = [];
  for (let g = 0; g < groups; g += 1) {
    built.push(group(key));
    eager.push(group(eagerKey));
    floor.push(group(floorKey));
  }
  done({ built, eager, floor, size: doc.content.size, chars: doc.textContent.length });`;

function report(where, result) {
  const row = (name, values) => `${name.padEnd(28)} p50 ${percentile(values, 0.5).toFixed(2)} ms  p95 ${percentile(values, 0.95).toFixed(2)} ms`;
  const builtP95 = percentile(result.built, 0.95);
  const floorP95 = percentile(result.floor, 0.95);
  console.log(`\n${where}: ${result.chars.toLocaleString('da-DK')} characters of text, ${GROUPS} groups of ${PER_GROUP} keystrokes`);
  console.log(row('as built', result.built));
  console.log(row('eager serialisation', result.eager));
  console.log(row('floor (no change listener)', result.floor));
  console.log(`ratio as built / floor at p95: ${(builtP95 / floorP95).toFixed(2)}; goal p95 <= ${GOAL_MS} ms: ${builtP95 <= GOAL_MS ? 'met' : 'MISSED'}`);
}

async function inChromium(docJson) {
  const server = await serveDirectory(DIST);
  const browser = await launchBrowser();
  try {
    const page = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
    page.on('pageerror', (error) => console.error('[page error]', error.message));
    await page.goto(server.url);
    // The ready frame, as the browser tests wait for it: the data are seeded
    // into a page that has finished starting.
    await waitForShell(page);
    await page.waitForFunction(() => !!window.__TAVRUN_AUTOMATION__);
    const id = await page.evaluate(
      ([script, json]) => new Promise((resolve) => new Function(script).call(null, json, resolve)),
      [SEED, docJson],
    );
    if (typeof id !== 'string') throw new Error(JSON.stringify(id));
    await page.evaluate((note) => (location.hash = `#/notes/${note}`), id);
    try {
      await page.waitForFunction(() => document.querySelector('.ProseMirror')?.editor, null, { timeout: 30000 });
    } catch (error) {
      const shown = await page.evaluate(() => `${location.hash}: ${document.body.innerText.slice(0, 300)}`);
      throw new Error(`The editor did not open (${shown})`, { cause: error });
    }
    const result = await page.evaluate(
      ([script, groups, perGroup]) => new Promise((resolve) => new Function(script).call(null, groups, perGroup, resolve)),
      [MEASURE, GROUPS, PER_GROUP],
    );
    report('chromium (browser preview)', result);
  } finally {
    await browser.close();
    await server.close();
  }
}

async function inDesktop(docJson) {
  const display = await startDisplay();
  const app = await startApp(display);
  try {
    await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
    const id = await app.executeAsync(SEED, docJson);
    if (typeof id !== 'string') throw new Error(JSON.stringify(id));
    await app.execute(`location.hash = '#/notes/${id}';`);
    await waitFor(() => app.execute('return !!document.querySelector(".ProseMirror")?.editor;'), { what: 'the editor', timeout: 30000 });
    report('desktop window (WebKitGTK)', await app.executeAsync(MEASURE, GROUPS, PER_GROUP));
  } finally {
    await app.stop({ removeData: true });
    await display.stop();
  }
}

const targets = Array.from({ length: 20 }, (_, i) => ({ id: `TARGET-${i}`, title: `Mål ${i + 1}` }));
const { doc } = bigDocument(targets);
const docJson = JSON.stringify(doc);
const wanted = process.argv.slice(2);
if (wanted.length === 0 || wanted.includes('chromium')) await inChromium(docJson);
if (wanted.length === 0 || wanted.includes('desktop')) await inDesktop(docJson);
