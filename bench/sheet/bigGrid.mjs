// A sheet note of 5,000 rows × 200 columns (what a workbook import may give)
// in the grid: the time from navigating to it until the grid is painted, the
// cell elements in the page, and the frame time while it is scrolled in
// programmatic steps. Measured in the browser preview on Debian's chromium
// and in the desktop window.
//
// Floors, from the same run: opening an empty sheet note the same way, and
// the time between two frames while nothing scrolls. Goals: opened ≤ 1 s,
// at most a few thousand cells, scroll frames p95 ≤ 20 ms.
//
// Usage: node bench/sheet/bigGrid.mjs [chromium|desktop]...
//   TAVRUN_DIST (preview build), TAVRUN_BINARY (desktop build) as for the tests.
import { inWindowsAsked, seedScript } from '../pageWindows.mjs';
import { percentile } from '../stats.mjs';

const OPENS = 5;
const SCROLL_STEPS = 80;

/** Runs in the page: the big sheet and an empty one; answers both ids. */
const SEED = seedScript('Matematik', `
    const rows = [];
    for (let r = 0; r < 5000; r += 1) {
      const row = ['række ' + (r + 1)];
      for (let c = 1; c < 200; c += 1) row.push(String((r * 31 + c * 7) % 1000) + ',' + (c % 10));
      rows.push(row);
    }
    const json = JSON.stringify({ v: 1, rows, widths: {} });
    const big = await data.createNote(subject, null, 'sheet', 'Stort ark');
    await data.saveNoteContent(big, json, '');
    const empty = await data.createNote(subject, null, 'sheet', 'Tomt ark');
    return { big, empty, bytes: json.length };`);

/** Runs in the page: navigates to a note and answers the milliseconds until its grid is painted. */
const OPEN = `
  const [id, done] = arguments;
  location.hash = '#/';
  setTimeout(() => {
    const start = performance.now();
    location.hash = '#/notes/' + id;
    const check = () => {
      if (document.querySelector('[data-cell="A1"]')) requestAnimationFrame(() => done(performance.now() - start));
      else requestAnimationFrame(check);
    };
    check();
  }, 300);`;

/** Runs in the page: scrolls the grid in steps, one per frame, and answers the frame times with the idle ones. */
const SCROLL = `
  const [steps, done] = arguments;
  const scroller = document.querySelector('.sheet-scroll');
  const frames = (count, each) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const tick = (now) => {
      times.push(now - last);
      last = now;
      if (times.length >= count) return resolve(times.slice(1));
      each(times.length);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  (async () => {
    const idle = await frames(steps, () => {});
    const scrolled = await frames(steps, (i) => {
      scroller.scrollTop += 900;
      scroller.scrollLeft = (i % 10) * 700;
    });
    done({ idle, scrolled, cells: document.querySelectorAll('[data-cell]').length, all: document.getElementsByTagName('*').length });
  })();`;

function report(where, seeded, big, empty, scroll) {
  const ms = (value) => `${value.toFixed(1)} ms`;
  const p95 = (values) => percentile(values, 0.95);
  console.log(`\n${where}: 5,000 × 200 sheet, ${(seeded.bytes / 1e6).toFixed(1)} MB of JSON`);
  console.log(`first open (the sheet read and computed from nothing): ${ms(big[0])}`);
  console.log(`open      p50 ${ms(percentile(big, 0.5))}  p95 ${ms(p95(big))}   floor (empty sheet) p95 ${ms(p95(empty))}   ratio ${(p95(big) / p95(empty)).toFixed(1)}×   goal ≤ 1000 ms: ${p95(big) <= 1000 ? 'met' : 'NOT met'}`);
  console.log(`scroll    p50 ${ms(percentile(scroll.scrolled, 0.5))}  p95 ${ms(p95(scroll.scrolled))}   floor (idle frames) p95 ${ms(p95(scroll.idle))}   ratio ${(p95(scroll.scrolled) / p95(scroll.idle)).toFixed(1)}×   goal ≤ 20 ms: ${p95(scroll.scrolled) <= 20 ? 'met' : 'NOT met'}`);
  console.log(`cells drawn after scrolling: ${scroll.cells} (elements in the page: ${scroll.all})`);
}

async function measure(run) {
  const seeded = await run(SEED);
  if (seeded.error) throw new Error(seeded.error);
  const big = [];
  const empty = [];
  for (let i = 0; i < OPENS; i += 1) {
    empty.push(await run(OPEN, seeded.empty));
    big.push(await run(OPEN, seeded.big));
  }
  const scroll = await run(SCROLL, SCROLL_STEPS);
  return [seeded, big, empty, scroll];
}

await inWindowsAsked(async (where, run) => report(where, ...(await measure(run))));
