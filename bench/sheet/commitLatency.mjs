// A commit in a big sheet, in the desktop window (and the browser preview):
//  - latency: in a 5,000 × 10 sheet full of formulas, a number typed into a
//    cell and Enter, until the row's dependent values are painted; the floor
//    is the same commit in an empty sheet;
//  - blocking: in a 5,000 × 200 sheet (about 8 MB of JSON), the longest time
//    the window is busy at a stretch while the autosave stores a commit (from
//    300 ms after it until the status says stored; the autosave waits 400 ms),
//    the commit's own handling and drawing counted apart; the floor is the
//    longest stretch while nothing happens.
// Keys go in through the page's own input path (key events dispatched on the
// grid's text areas) and every wait in the page gives up after 10 s, so a
// lost event fails the run instead of hanging it.
// Goals: commit p95 ≤ 50 ms; no stretch of the autosave over 50 ms.
//
// Usage: node bench/sheet/commitLatency.mjs [chromium|desktop]...
//   TAVRUN_DIST (preview build), TAVRUN_BINARY (desktop build) as for the tests.
import { inWindowsAsked, seedScript } from '../pageWindows.mjs';
import { percentile } from '../stats.mjs';

const COMMITS = 40;
const SAVES = 3;

/** Runs in the page: the formula sheet, an empty one and the wide one; answers their ids. */
const SEED = seedScript('Matematik', `
    // A holds the row number; B doubles it, each further column adds A to the one before: J = 10 × A.
    const formulas = [];
    for (let r = 1; r <= 5000; r += 1) {
      const row = [String(r), '=A' + r + '*2'];
      for (const before of 'BCDEFGHI') row.push('=' + before + r + '+A' + r);
      formulas.push(row);
    }
    const wide = [];
    for (let r = 0; r < 5000; r += 1) {
      const row = [String(r + 1)];
      for (let c = 1; c < 200; c += 1) row.push(String((r * 31 + c * 7) % 1000) + ',' + (c % 10));
      wide.push(row);
    }
    const note = async (title, rows, widths = {}) => {
      const id = await data.createNote(subject, null, 'sheet', title);
      await data.saveNoteContent(id, JSON.stringify({ v: 1, rows, widths }), '');
      return id;
    };
    // Narrow columns, so that J is in view and its repaint is part of the figure.
    const narrow = Object.fromEntries([...'0123456789'].map((c) => [c, 80]));
    return { formulas: await note('Formler', formulas, narrow), empty: await note('Tomt', []), wide: await note('Bredt', wide), wideBytes: JSON.stringify({ rows: wide }).length };`);

/** Runs in the page: opens a note and answers once its grid is drawn and its save status rests. */
const OPEN = `
  const [id, done] = arguments;
  location.hash = '#/notes/' + id;
  const start = performance.now();
  const check = () => {
    const resting = document.querySelector('.save-status-idle, .save-status-saved');
    if (document.querySelector('[data-cell="A1"]') && resting) return done(true);
    if (performance.now() - start > 10000) return done({ error: 'the sheet did not open' });
    setTimeout(check, 50);
  };
  check();`;

/**
 * Runs in the page, shared by both measurements: selects a cell, types one
 * digit and presses Enter in the cell editor; answers the time of the Enter
 * and how long its handling took.
 */
const TYPE = `
  window.__typeDigit = async (cell, digit) => {
    const grid = document.querySelector('textarea[aria-label="Regneark"]');
    const pressed = document.querySelector('[data-cell="' + cell + '"]');
    if (!grid || !pressed) throw new Error('no cell ' + cell);
    // React draws each step a moment after its event, so each waits for the last to show, as a hand would.
    const until = async (what, ready) => {
      const begun = performance.now();
      while (!ready()) {
        if (performance.now() - begun > 10000) throw new Error(what + ' within 10 s');
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
    };
    pressed.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 }));
    window.dispatchEvent(new MouseEvent('mouseup', { bubbles: true }));
    await until(cell + ' not selected', () => document.querySelector('[aria-label="Markering"]')?.textContent === cell);
    grid.focus();
    grid.dispatchEvent(new KeyboardEvent('keydown', { key: digit, bubbles: true, cancelable: true }));
    let editor;
    await until('no cell editor with ' + digit, () => (editor = document.querySelector('.sheet-cell-editor'))?.value === digit);
    const start = performance.now();
    editor.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    return { start, handled: performance.now() - start };
  };
  /** Resolves after the next paint once ready() holds; rejects after 10 s. */
  window.__paintedWhen = (ready) => new Promise((resolve, reject) => {
    const start = performance.now();
    const check = () => {
      if (ready()) return requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0));
      if (performance.now() - start > 10000) return reject(new Error('not painted within 10 s'));
      requestAnimationFrame(check);
    };
    check();
  });`;

/** Runs in the page: one commit into A{row} of the formula sheet; answers ms until J{row} shows 10 × the digit. */
const COMMIT = `
  const [row, digit, dependent, done] = arguments;
  (async () => {
    const { start } = await window.__typeDigit('A' + row, digit);
    const expected = dependent ? String(10 * Number(digit)) : digit;
    const watched = dependent ? 'J' + row : 'A' + row;
    const shown = (name) => document.querySelector('[data-cell="' + name + '"]')?.textContent;
    const end = await window.__paintedWhen(() => shown(watched) === expected).catch((error) => {
      throw new Error(error.message + ': ' + watched + ' shows ' + shown(watched) + ', A' + row + ' ' + shown('A' + row) + ', not ' + expected);
    });
    return end - start;
  })().then(done, (error) => done({ error: String(error) }));`;

/**
 * Runs in the page: the longest stretch between two timer turns over
 * \`quietMs\` with nothing happening, then a commit into the wide sheet and
 * the longest stretch from after its handling until the save status says
 * stored again.
 */
const SAVE = `
  const [digit, quietMs, done] = arguments;
  // The longest stretch between two timer turns, before and from \`split\` ms on.
  const longestStretch = (until, split = Infinity) => new Promise((resolve, reject) => {
    let last = performance.now();
    const longest = [0, 0];
    const begun = last;
    const turn = () => {
      const now = performance.now();
      const part = last - begun < split ? 0 : 1;
      longest[part] = Math.max(longest[part], now - last);
      last = now;
      if (until(now - begun)) return resolve(longest);
      if (now - begun > 10000) return reject(new Error('the save did not finish within 10 s'));
      setTimeout(turn, 0);
    };
    setTimeout(turn, 0);
  });
  (async () => {
    const [idle] = await longestStretch((elapsed) => elapsed >= quietMs);
    const { handled } = await window.__typeDigit('B3', digit);
    const status = () => document.querySelector('.save-status');
    let saving = false;
    // The autosave waits 400 ms after a change: what comes before 300 ms is the commit being drawn.
    const [drawn, saved] = await longestStretch(() => {
      if (status()?.classList.contains('save-status-saving')) saving = true;
      return saving && status()?.classList.contains('save-status-saved');
    }, 300);
    return { idle, handled, drawn, saved };
  })().then(done, (error) => done({ error: String(error) }));`;

function check(result) {
  if (result && typeof result === 'object' && 'error' in result) throw new Error(result.error);
  return result;
}

async function measure(where, run) {
  const ids = check(await run(SEED));
  const ms = (value) => `${value.toFixed(1)} ms`;
  const commits = async (id, dependent) => {
    check(await run(OPEN, id));
    await run(`${TYPE}\narguments[arguments.length - 1](true);`);
    const times = [];
    for (let i = 0; i < COMMITS; i += 1) times.push(check(await run(COMMIT, 2 + (i % 20), String(1 + (i % 9)), dependent)));
    return times;
  };
  const full = await commits(ids.formulas, true);
  const empty = await commits(ids.empty, false);
  const p95 = (values) => percentile(values, 0.95);
  console.log(`\n${where}`);
  console.log(
    `commit 5,000 × 10 formulas  p50 ${ms(percentile(full, 0.5))}  p95 ${ms(p95(full))}   floor (empty sheet) p95 ${ms(p95(empty))}   ratio ${(p95(full) / p95(empty)).toFixed(1)}×   goal ≤ 50 ms: ${p95(full) <= 50 ? 'met' : 'NOT met'}`,
  );

  check(await run(OPEN, ids.wide));
  await run(`${TYPE}\narguments[arguments.length - 1](true);`);
  const saves = [];
  for (let i = 0; i < SAVES; i += 1) saves.push(check(await run(SAVE, String(1 + i), 1500)));
  const worst = (key) => Math.max(...saves.map((save) => save[key]));
  console.log(
    `autosave 5,000 × 200 (${(ids.wideBytes / 1e6).toFixed(1)} MB)  longest stretch ${ms(worst('saved'))}   floor (idle) ${ms(worst('idle'))}   ratio ${(worst('saved') / worst('idle')).toFixed(1)}×   goal ≤ 50 ms: ${worst('saved') <= 50 ? 'met' : 'NOT met'}`,
  );
  console.log(`  in that sheet, the commit's own handling: worst ${ms(worst('handled'))}; its drawing after: worst stretch ${ms(worst('drawn'))}`);
}

await inWindowsAsked(measure);
