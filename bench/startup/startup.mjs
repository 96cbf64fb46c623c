// Start-up time: from the moment the process starts until the first frame
// that holds the home page's content (its data drawn, whatever the page's
// fade-in still does), for a data folder with 0 and with 5,000 notes; the
// floor is the same host serving a blank page that paints one line and sets
// the same mark. Both ends are wall-clock times on this machine: the wrapper
// notes the process start, the page notes its paint.
// Idle memory: the web process's resident memory 10 s after the start, with
// the home page shown and nothing done, against the blank page's.
// Then, at 5,000 notes: a note renamed in the running window until the home
// page has painted the new title, against the same write sent straight over
// the channel plus the live queries' 30 ms delay and one frame.
// Usage: node bench/startup/startup.mjs [runs]
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { BINARY, IDENTIFIER, makeDataHome, startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { hostPidOf, rss, webProcessOf } from '../../tests/desktop/webProcess.mjs';
import { seedStudyData } from './seed.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const BLANK = process.env.TAVRUN_BLANK_BINARY ?? path.join(root, 'build/bench/startup/tavrun_blank_page');
const STAMP_START = path.join(here, 'stamp-start.sh');
const runs = Number(process.argv[2] ?? 8);

/** A data folder made by the app itself, then filled with `notes` notes. */
async function makeTemplate(display, notes) {
  const app = await startApp(display);
  const dataHome = app.dataHome;
  // The welcome page is drawn once the file is made and migrated.
  await waitFor(() => app.execute('return document.documentElement.dataset.homePaintedAt ?? null;'), { what: 'the welcome page' });
  await app.stop();
  seedStudyData(path.join(dataHome, IDENTIFIER, 'tavrun.db'), notes, (file, sql) => execFileSync('sqlite3', [file], { input: sql }));
  return dataHome;
}

/** Milliseconds from the process start to the home page's paint, on a copy of `template`. */
async function timeToHomePainted(display, binary, template) {
  const dataHome = await makeDataHome();
  await cp(template, dataHome, { recursive: true, filter: (source) => !source.endsWith('.sock') });
  const stampFile = path.join(dataHome, 'started-at');
  const stamped = {
    ...display,
    env: { ...display.env, TAVRUN_START_STAMP: stampFile, TAVRUN_STAMPED_BINARY: binary },
  };
  const app = await startApp(stamped, { dataHome, binary: STAMP_START, waitRendered: false });
  try {
    // Read back afterwards: the page keeps the time, so polling slowly costs nothing.
    const painted = await waitFor(() => app.execute('return document.documentElement.dataset.homePaintedAt ?? null;'), {
      what: 'the home page',
      interval: 50,
      timeout: 30000,
    });
    const started = Number(BigInt((await readFile(stampFile, 'utf8')).trim()) / 1000n) / 1000;
    return Number(painted) - started;
  } finally {
    await app.stop({ removeData: true });
  }
}

// In the page: each round renames the newest opened note and waits for the
// painted title; the floor's rounds send the bare write, wait 30 ms and one frame.
const WRITE_TO_PAINT = `
  const done = arguments[arguments.length - 1];
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const shown = (title) => new Promise((resolve) => {
    const observer = new MutationObserver(() => {
      if (![...document.querySelectorAll('.row-title')].some((row) => row.textContent === title)) return;
      observer.disconnect();
      frame().then(resolve);
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  });
  (async () => {
    const data = await window.__TAVRUN_AUTOMATION__.loadData();
    const page = [];
    const floor = [];
    for (let i = 0; i < 10; i += 1) {
      const title = 'Omdøbt ' + i;
      const start = performance.now();
      const painted = shown(title);
      await data.renameNote('n3', title);
      await painted;
      page.push(performance.now() - start);
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    for (let i = 0; i < 10; i += 1) {
      const start = performance.now();
      await window.__TAVRUN_IPC__.invoke('db_batch', { db: 'sqlite:tavrun.db', stmts: [
        { sql: 'UPDATE note SET title = ?, updated_at = ? WHERE id = ?', params: ['Direkte ' + i, new Date().toISOString(), 'n4'] },
      ] });
      await new Promise((resolve) => setTimeout(resolve, 30));
      await frame();
      floor.push(performance.now() - start);
    }
    done({ page, floor });
  })().catch((error) => done({ error: String(error) }));`;

async function writeToPaint(display, template) {
  const dataHome = await makeDataHome();
  await cp(template, dataHome, { recursive: true, filter: (source) => !source.endsWith('.sock') });
  const app = await startApp(display, { dataHome, waitRendered: false });
  try {
    await waitFor(() => app.execute('return document.documentElement.dataset.homePaintedAt ?? null;'), { what: 'the home page' });
    const result = await app.executeAsync(WRITE_TO_PAINT);
    if (result.error) throw new Error(result.error);
    return result;
  } finally {
    await app.stop({ removeData: true });
  }
}

const IDLE_AT_MS = 10000;

/** The web process's resident bytes 10 s after the start of `binary` on a copy of `template`, the home page idle. */
async function idleWebMemory(display, binary, template) {
  const dataHome = await makeDataHome();
  await cp(template, dataHome, { recursive: true, filter: (source) => !source.endsWith('.sock') });
  const started = Date.now();
  const app = await startApp(display, { dataHome, binary, waitRendered: false });
  try {
    await waitFor(() => app.execute('return document.documentElement.dataset.homePaintedAt ?? null;'), { what: 'the home page' });
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, started + IDLE_AT_MS - Date.now())));
    return await rss(await webProcessOf(await hostPidOf(dataHome)));
  } finally {
    await app.stop({ removeData: true });
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const fmt = (ms) => `${ms.toFixed(0)} ms`;
const spread = (values, unit = fmt) => `${unit(median(values))}  (${unit(Math.min(...values))}..${unit(Math.max(...values))})`;
const mb = (bytes) => `${(bytes / 2 ** 20).toFixed(1)} MB`;
const only = process.env.TAVRUN_BENCH_ONLY; // "time" or "memory" runs one half

const display = await startDisplay();
const templates = [];
try {
  console.log(`start-up from process start to the first frame with the home page's content, ${runs} runs each (median, min..max)`);
  for (const notes of [0, 5000]) {
    const template = await makeTemplate(display, notes);
    templates.push(template);
    if (only !== 'time') {
      const app = [];
      const blank = [];
      for (let i = 0; i < Math.min(runs, 4); i += 1) {
        app.push(await idleWebMemory(display, BINARY, template));
        blank.push(await idleWebMemory(display, BLANK, template));
      }
      console.log(`${notes} notes, web process resident memory at 10 s, the home page idle (${app.length} runs each)`);
      console.log(`  home page   ${spread(app, mb)}  goal <= 1.2x`);
      console.log(`  blank page  ${spread(blank, mb)}  (floor)`);
      console.log(`  ratio       ${(median(app) / median(blank)).toFixed(2)}x`);
    }
    if (only === 'memory') continue;
    await timeToHomePainted(display, BINARY, template); // warm the file cache
    const app = [];
    const blank = [];
    for (let i = 0; i < runs; i += 1) {
      // Interleaved, so drift on the machine hits both alike.
      app.push(await timeToHomePainted(display, BINARY, template));
      blank.push(await timeToHomePainted(display, BLANK, template));
    }
    console.log(`${notes} notes, to the first frame with the home page's content`);
    console.log(`  home page   ${spread(app)}  goal <= 1.3x`);
    console.log(`  blank page  ${spread(blank)}  (floor)`);
    console.log(`  ratio       ${(median(app) / median(blank)).toFixed(2)}x`);
    if (notes === 5000) {
      const { page, floor } = await writeToPaint(display, template);
      console.log(`5000 notes, a rename until the home page has painted it (10 rounds)`);
      console.log(`  home page   ${spread(page)}  goal <= 100 ms`);
      console.log(`  bare write  ${spread(floor)}  (floor: the write, 30 ms, one frame)`);
      console.log(`  ratio       ${(median(page) / median(floor)).toFixed(2)}x`);
    }
  }
} finally {
  await display.stop();
  await Promise.all(templates.map((dir) => rm(dir, { recursive: true, force: true })));
}
