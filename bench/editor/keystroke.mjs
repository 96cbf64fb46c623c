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
import { inWindowsAsked, seedScript } from '../pageWindows.mjs';
import { percentile } from '../stats.mjs';
import { bigDocument } from './bigDocument.mjs';

const GROUPS = 40;
const PER_GROUP = 20;
const GOAL_MS = 5;

/** Runs in the page: makes the notes, the big one last; answers its id. */
const SEED = seedScript('Biologi', `
    const [docJson] = arguments;
    const targets = [];
    for (let i = 0; i < 20; i += 1) targets.push({ id: await data.createNote(subject, null, 'note', 'Mål ' + (i + 1)), title: 'Mål ' + (i + 1) });
    const big = await data.createNote(subject, null, 'document', 'Stort dokument');
    // The links point at the notes just made.
    const withIds = JSON.parse(docJson);
    let n = 0;
    const visit = (node) => { if (node.type === 'noteLink') node.attrs = { note: targets[n].id, label: targets[n++].title }; (node.content ?? []).forEach(visit); };
    visit(withIds);
    await data.saveNoteContent(big, JSON.stringify(withIds), '');
    return big;`);

/** Runs in the page: opens the note; answers true once its editor is there, else after 20 s what the page shows. */
const OPEN = `
  const [id, done] = arguments;
  location.hash = '#/notes/' + id;
  const started = performance.now();
  const look = () => {
    if (document.querySelector('.ProseMirror')?.editor) done(true);
    else if (performance.now() - started > 20000) done(location.hash + ': ' + document.body.innerText.slice(0, 300));
    else setTimeout(look, 50);
  };
  look();`;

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

// The notes seeded, the big one opened, then its keystrokes timed.
async function measure(where, run) {
  const id = await run(SEED, docJson);
  if (typeof id !== 'string') throw new Error(JSON.stringify(id));
  const opened = await run(OPEN, id);
  if (opened !== true) throw new Error(`The editor did not open (${opened})`);
  report(where, await run(MEASURE, GROUPS, PER_GROUP));
}

const targets = Array.from({ length: 20 }, (_, i) => ({ id: `TARGET-${i}`, title: `Mål ${i + 1}` }));
const { doc } = bigDocument(targets);
const docJson = JSON.stringify(doc);
await inWindowsAsked(measure);
