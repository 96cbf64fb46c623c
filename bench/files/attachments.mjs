// Storing and reading back one 50 MB attachment in the real window, beside
// the floor of `cp` of the same bytes on the same disk in the same run, and
// the web process's memory while the page writes it. The bytes travel raw
// both ways; the goal is at most 3× the copy, and a web process that grows by
// less than 3× the file's size during the write.
// Usage: node bench/files/attachments.mjs [runs]   (TAVRUN_BINARY picks the app)
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { appPids, startApp, startDisplay } from '../../tests/desktop/harness.mjs';
import { withData } from '../../tests/desktop/seed.mjs';
import { median } from '../stats.mjs';
import { rss, webProcessOf } from '../webProcess.mjs';

const runs = Number(process.argv[2] ?? 3);
const SIZE = 50 * 1024 * 1024;
const MB = 1024 * 1024;

const ms = (value) => `${value.toFixed(1)} ms`;

const display = await startDisplay();
const app = await startApp(display);
try {
  const [hostPid] = await appPids(app.dataHome);
  const webPid = await webProcessOf(hostPid);
  const subjectId = await withData(app, `
    const education = await data.createEducation('Bench');
    const year = await data.createYear(education, '1');
    return data.createSubject(year, 'Fag', 'sky', 'book');`);

  const source = path.join(app.dataDir, 'bench-source.bin');
  const copy = path.join(app.dataDir, 'bench-copy.bin');
  await writeFile(source, randomBytes(SIZE));
  const page = [];
  const floors = [];
  const syncedFloors = [];
  const pageFloors = [];
  const growths = [];
  for (let run = 0; run < runs; run += 1) {
    // The page makes its file first; memory is counted from there, so the
    // figure is what the write itself costs.
    await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const bytes = new Uint8Array(${SIZE});
      for (let i = 0; i < bytes.length; i += 4096) bytes[i] = (i / 4096) & 255;
      window.__benchFile = new File([bytes], 'Stor fil ${run}.pdf', { type: 'application/pdf' });
      setTimeout(() => done(true), 200);`);
    const baseline = await rss(webPid);
    let peak = baseline;
    const sampler = setInterval(() => rss(webPid).then((value) => (peak = Math.max(peak, value)), () => {}), 5);
    const written = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      window.__TAVRUN_AUTOMATION__.loadData().then(async (data) => {
        const start = performance.now();
        const row = await data.addAttachment('subject', '${subjectId}', window.__benchFile);
        done({ write: performance.now() - start, path: row.storage_path });
      }, (error) => done({ error: String(error) }));`);
    clearInterval(sampler);
    if (written.error) throw new Error(written.error);
    const timed = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      window.__TAVRUN_AUTOMATION__.loadData().then(async (data) => {
        const file = window.__benchFile;
        let start = performance.now();
        const back = await data.attachmentStore.read(${JSON.stringify(written.path)});
        const read = performance.now() - start;
        const same = back.length === file.size && back[4096 * 7] === 7 && back[back.length - 1] === 0;
        // What the web view alone takes to hand the page a File's bytes.
        start = performance.now();
        await file.arrayBuffer();
        const fileBytes = performance.now() - start;
        window.__benchFile = null;
        done({ read, same, fileBytes });
      }, (error) => done({ error: String(error) }));`);
    if (timed.error) throw new Error(timed.error);
    if (!timed.same) throw new Error('the bytes read back differ');
    timed.write = written.write;
    page.push(timed.write + timed.read);
    pageFloors.push(timed.fileBytes);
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
      `run ${run + 1}: store ${ms(timed.write)} + read ${ms(timed.read)}; cp ${ms(floors.at(-1))}, ` +
        `copy with fsync ${ms(syncedFloors.at(-1))}; the web view's own File read ${ms(timed.fileBytes)}; ` +
        `web process +${((peak - baseline) / MB).toFixed(1)} MB during the write`,
    );
  }
  await rm(source);

  const figure = median(page);
  const floor = median(floors);
  const growth = Math.max(...growths);
  console.log(`store and read back 50 MB (median of ${runs}): ${ms(figure)}`);
  console.log(`floor, cp of the same 50 MB on the same disk:  ${ms(floor)}`);
  console.log(`ratio ${(figure / floor).toFixed(2)}× (goal ≤ 3×)`);
  const synced = median(syncedFloors);
  console.log(`second floor, the same copy made to reach the disk (dd conv=fsync): ${ms(synced)}; ratio ${(figure / synced).toFixed(2)}×`);
  console.log(`inside the web view, File.arrayBuffer() of the 50 MB alone: ${ms(median(pageFloors))}`);
  console.log(`web process growth during the write (largest): ${(growth / MB).toFixed(1)} MB = ${(growth / SIZE).toFixed(2)}× the file (goal < 3×)`);
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}
