// Storing and reading back one 50 MB attachment in the real window, beside
// the floor of `cp` of the same bytes on the same disk in the same run, and
// the web process's memory while it is stored. The file is chosen in the
// host's open dialog (answered by the test hook), copied into the store by
// the host, and read back from the host's attachment address as the indexer
// reads it; the goal is at most 3× the copy, and a web process that grows by
// less than 3× the file's size while the file is stored.
// Usage: node bench/files/attachments.mjs [runs]   (TAVRUN_BINARY picks the app)
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { appPids, startApp, startDisplay } from '../../tests/desktop/harness.mjs';
import { withData } from '../../tests/desktop/seed.mjs';
import { median } from '../stats.mjs';
import { rss, webProcessOf } from '../../tests/desktop/webProcess.mjs';

const runs = Number(process.argv[2] ?? 3);
const SIZE = 50 * 1024 * 1024;
const MB = 1024 * 1024;

const ms = (value) => `${value.toFixed(1)} ms`;

// The chosen file lies outside the data folder, as a student's would, on the same disk.
const scratch = await mkdtemp(path.join(os.tmpdir(), 'tavrun-bench-files-'));
const source = path.join(scratch, 'Stor fil.pdf');
const copy = path.join(scratch, 'bench-copy.bin');
const bytes = randomBytes(SIZE);
await writeFile(source, bytes);
// Bytes the page checks in what it reads back.
const probes = [0, 4096 * 7, SIZE / 2, SIZE - 1].map((at) => [at, bytes[at]]);

const display = await startDisplay();
const app = await startApp(display, { args: [`--test-open=${source}`] });
try {
  const [hostPid] = await appPids(app.dataHome);
  const webPid = await webProcessOf(hostPid);
  const subjectId = await withData(app, `
    const education = await data.createEducation('Bench');
    const year = await data.createYear(education, '1');
    return data.createSubject(year, 'Fag', 'sky', 'book');`);

  const page = [];
  const stores = [];
  const floors = [];
  const syncedFloors = [];
  const growths = [];
  for (let run = 0; run < runs; run += 1) {
    const baseline = await rss(webPid);
    let peak = baseline;
    const sampler = setInterval(() => rss(webPid).then((value) => (peak = Math.max(peak, value)), () => {}), 5);
    const written = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      window.__TAVRUN_AUTOMATION__.loadData().then(async (data) => {
        const [path] = await window.__TAVRUN_IPC__.invoke('plugin:dialog|open', { multiple: true });
        const start = performance.now();
        const row = await data.addAttachment('subject', '${subjectId}', { path, name: 'Stor fil ${run}.pdf' });
        done({ write: performance.now() - start, path: row.storage_path, size: row.size });
      }, (error) => done({ error: String(error) }));`);
    clearInterval(sampler);
    if (written.error) throw new Error(written.error);
    if (written.size !== SIZE) throw new Error(`stored ${written.size} bytes`);
    const timed = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      window.__TAVRUN_AUTOMATION__.loadData().then(async (data) => {
        const start = performance.now();
        const back = await data.attachmentStore.read(${JSON.stringify(written.path)});
        const read = performance.now() - start;
        const same = back.length === ${SIZE} && ${JSON.stringify(probes)}.every(([at, value]) => back[at] === value);
        done({ read, same });
      }, (error) => done({ error: String(error) }));`);
    if (timed.error) throw new Error(timed.error);
    if (!timed.same) throw new Error('the bytes read back differ');
    page.push(written.write + timed.read);
    stores.push(written.write);
    growths.push(peak - baseline);

    let start = process.hrtime.bigint();
    execFileSync('cp', [source, copy]);
    floors.push(Number(process.hrtime.bigint() - start) / 1e6);
    await rm(copy);
    // The store makes its file reach the disk before it answers; so does this copy.
    start = process.hrtime.bigint();
    execFileSync('dd', [`if=${source}`, `of=${copy}`, 'bs=1M', 'conv=fsync', 'status=none']);
    syncedFloors.push(Number(process.hrtime.bigint() - start) / 1e6);
    await rm(copy);
    console.log(
      `run ${run + 1}: store ${ms(written.write)} + read ${ms(timed.read)}; cp ${ms(floors.at(-1))}, ` +
        `copy with fsync ${ms(syncedFloors.at(-1))}; web process +${((peak - baseline) / MB).toFixed(1)} MB while storing`,
    );
  }

  const figure = median(page);
  const floor = median(floors);
  const growth = Math.max(...growths);
  console.log(`store (host copy) and read back (attachment address) 50 MB, median of ${runs}: ${ms(figure)}`);
  console.log(`floor, cp of the same 50 MB on the same disk:  ${ms(floor)}`);
  console.log(`ratio ${(figure / floor).toFixed(2)}× (goal ≤ 3×)`);
  const store = median(stores);
  console.log(`the store alone (the host's copy and the row): ${ms(store)}, ratio ${(store / floor).toFixed(2)}× cp`);
  const synced = median(syncedFloors);
  console.log(`second floor, the same copy made to reach the disk (dd conv=fsync): ${ms(synced)}; ratio ${(figure / synced).toFixed(2)}×`);
  console.log(`web process growth while storing (largest): ${(growth / MB).toFixed(1)} MB = ${(growth / SIZE).toFixed(2)}× the file (goal < 3×)`);
} finally {
  await app.stop({ removeData: true });
  await display.stop();
  await rm(scratch, { recursive: true, force: true });
}
