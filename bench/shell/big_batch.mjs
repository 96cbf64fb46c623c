// One large write from the page of the real app: 100,000 inserts in one
// db_batch, against the same statements straight on the SQLite C API (the
// floor, bench/shell/batch_floor.cpp), and the window's main loop meanwhile
// (the app built with a meter on it, bench/shell/main_loop_meter.cpp), set
// against the same loop while idle. A one-row write sent just after the big
// one shows whether it had to wait for it. The same text sent to a name no
// command has shows what carrying it costs (the page writes it out, WebKit
// hands it to the host, which reads it and answers "not found"). A batch of
// 1,000 is timed too, many times over, since the page's clock ticks in whole
// milliseconds.
// Usage: node bench/shell/big_batch.mjs [statements]
//   TAVRUN_BUILD picks the build folder (default build).
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = path.resolve(root, process.env.TAVRUN_BUILD ?? 'build');
const METER = path.join(build, 'bench/shell/tavrun_main_loop_meter');
const FLOOR = path.join(build, 'bench/shell/tavrun_batch_floor');
const BIG = Number(process.argv[2] ?? 100000);
const SMALL = 1000;
const BIG_RUNS = 3;
const SMALL_RUNS = 20;

const work = await mkdtemp(path.join(os.tmpdir(), 'tavrun-big-batch-'));
const meterLog = path.join(work, 'main-loop.log');
process.env.TAVRUN_MAIN_LOOP_LOG = meterLog; // read by the app; set before the display copies the environment
const { startApp, startDisplay, sleep } = await import('../../tests/desktop/harness.mjs');

const SETUP = [
  'CREATE TABLE bench_note (id TEXT PRIMARY KEY, subject_id TEXT NOT NULL, title TEXT NOT NULL, ' +
    "content_json TEXT NOT NULL DEFAULT '', content_text TEXT NOT NULL DEFAULT '', sort INTEGER NOT NULL DEFAULT 0, " +
    'created_at TEXT NOT NULL, updated_at TEXT NOT NULL)',
];

// Written into the page's script as source, so both sides make the same statements.
function makeStatements(count) {
  const sql =
    'INSERT INTO bench_note (id, subject_id, title, content_json, content_text, sort, created_at, updated_at) ' +
    'VALUES (?, ?, ?, ?, ?, ?, ?, ?)';
  const stmts = [];
  for (let i = 0; i < count; i += 1) {
    const text = `Noter til time ${i}`;
    const content = JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', text }] });
    stmts.push({
      sql,
      params: [`5f0c2a9e-0000-4000-8000-${String(i).padStart(12, '0')}`, '9b1d7c3e-1111-4111-8111-000000000001',
        `Note ${i}`, content, `${text}: fotosyntese, celleånding og enzymer.`, i, '2024-05-01T08:30:00.000Z',
        '2024-05-01T08:30:00.000Z'],
    });
  }
  return stmts;
}

const nowMicros = () => Number(process.hrtime.bigint() / 1000n); // CLOCK_MONOTONIC, as the meter's

/** The longest main-loop gap (ms) the meter logged between two moments (µs). */
async function longestGap(from, to) {
  const lines = (await readFile(meterLog, 'utf8')).trim().split('\n');
  let longest = 0;
  for (const line of lines) {
    const [at, gap] = line.split(' ').map(Number);
    // A gap counts when any of it falls between the two moments.
    if (at >= from && at - gap <= to) longest = Math.max(longest, gap / 1000);
  }
  return longest;
}

async function floorTimes(count, runs) {
  const file = path.join(work, `statements-${count}.json`);
  await writeFile(file, JSON.stringify({ setup: SETUP, stmts: makeStatements(count) }));
  const { stdout } = await promisify(execFile)(FLOOR, [file, path.join(work, 'floor.db'), String(runs)], {
    maxBuffer: 1 << 20,
  });
  return stdout.trim().split('\n').map(Number);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const display = await startDisplay();
const app = await startApp(display, { binary: METER });
let results;
try {
  await sleep(1000); // let the first screen's own reads settle
  const idleFrom = nowMicros();
  await sleep(3000);
  const idleGap = await longestGap(idleFrom, nowMicros());

  const page = (script, ...args) =>
    app.executeAsync(
      `const done = arguments[arguments.length - 1];
       const ipc = window.__TAVRUN_IPC__;
       const db = 'sqlite:tavrun.db';
       ${makeStatements.toString()}
       (async () => { ${script} })().then((value) => done({ value }), (error) => done({ error: String(error) }));`,
      ...args,
    );
  const must = (outcome) => {
    if (outcome.error) throw new Error(outcome.error);
    return outcome.value;
  };
  must(await page(`await ipc.invoke('db_batch', { db, stmts: arguments[0].map((sql) => ({ sql, params: [] })) });`, SETUP));

  const small = must(
    await page(
      `const [count, runs] = [arguments[0], arguments[1]];
       const stmts = makeStatements(count);
       let total = 0;
       let carried = 0;
       for (let run = 0; run < runs; run += 1) {
         await ipc.invoke('db_batch', { db, stmts: [{ sql: 'DELETE FROM bench_note', params: [] }] });
         let start = performance.now();
         await ipc.invoke('db_batch', { db, stmts });
         total += performance.now() - start;
         start = performance.now();
         await ipc.invoke('bench_carry_only', { db, stmts }).catch(() => {});
         carried += performance.now() - start;
       }
       return { time: total / runs, carried: carried / runs };`,
      SMALL,
      SMALL_RUNS,
    ),
  );

  const big = [];
  for (let run = 0; run < BIG_RUNS; run += 1) {
    const from = nowMicros();
    const outcome = must(
      await page(
        `const stmts = makeStatements(arguments[0]);
         await ipc.invoke('db_batch', { db, stmts: [{ sql: 'DELETE FROM bench_note', params: [] },
                                                     { sql: 'DELETE FROM setting WHERE key = ?', params: ['bench.probe'] }] });
         const start = performance.now();
         let smallDone = 0;
         const bigWrite = ipc.invoke('db_batch', { db, stmts }).then(() => performance.now() - start);
         const smallWrite = ipc.invoke('db_batch', { db, stmts: [
           { sql: 'INSERT INTO setting (key, value) VALUES (?, ?)', params: ['bench.probe', 'x'] }] })
           .then(() => { smallDone = performance.now() - start; });
         const [bigDone] = await Promise.all([bigWrite, smallWrite]);
         return { bigDone, smallDone };`,
        BIG,
      ),
    );
    outcome.gap = await longestGap(from, nowMicros());
    big.push(outcome);
  }
  const carried = [];
  for (let run = 0; run < BIG_RUNS; run += 1) {
    const from = nowMicros();
    const time = must(
      await page(
        `const stmts = makeStatements(arguments[0]);
         const start = performance.now();
         const answer = await ipc.invoke('bench_carry_only', { db, stmts }).then(() => 'answered', (e) => e.code);
         if (answer !== 'unknown-command') throw new Error(answer);
         return performance.now() - start;`,
        BIG,
      ),
    );
    carried.push({ time, gap: await longestGap(from, nowMicros()) });
  }
  results = { idleGap, small, big, carried };
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}

const bigFloor = median(await floorTimes(BIG, BIG_RUNS));
const smallFloor = median(await floorTimes(SMALL, SMALL_RUNS));
await rm(work, { recursive: true, force: true });

const ms = (value) => `${value.toFixed(1)} ms`.padStart(10);
const bigTime = median(results.big.map((run) => run.bigDone));
const gap = Math.max(...results.big.map((run) => run.gap));
console.log(`${BIG} inserts in one db_batch from the page (median of ${BIG_RUNS}; goal: ratio <= 2)`);
console.log(`  db_batch from the page ${ms(bigTime)}`);
console.log(`  SQLite C API (floor)   ${ms(bigFloor)}`);
console.log(`  ratio                  ${(bigTime / bigFloor).toFixed(2)}x`);
console.log(`  of which carrying it   ${ms(median(results.carried.map((run) => run.time)))}  (the same text to no command)`);
console.log(`${SMALL} inserts in one db_batch, mean of ${SMALL_RUNS} (goal: ratio <= 2)`);
console.log(`  db_batch from the page ${ms(results.small.time)}`);
console.log(`  SQLite C API (floor)   ${ms(smallFloor)}`);
console.log(`  ratio                  ${(results.small.time / smallFloor).toFixed(2)}x`);
console.log(`  of which carrying it   ${ms(results.small.carried)}  (the same text to no command)`);
console.log(`window main loop while the big batch ran, longest gap (goal: <= 50 ms)`);
console.log(`  during the batch       ${ms(gap)}`);
console.log(`  idle (floor)           ${ms(results.idleGap)}`);
console.log(`  ratio                  ${(gap / results.idleGap).toFixed(2)}x`);
console.log(`  carrying it only       ${ms(Math.max(...results.carried.map((run) => run.gap)))}  (the same text to no command)`);
console.log(`a one-row write sent just after the big batch (median)`);
console.log(`  one-row write done     ${ms(median(results.big.map((run) => run.smallDone)))}`);
console.log(`  big batch done         ${ms(bigTime)}`);
