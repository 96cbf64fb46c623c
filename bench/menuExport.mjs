// What the export benchmarks share: the real window with the save dialog
// answered ahead, photos of random pixels made in the page, and an export
// chosen from a menu, timed from the click to its toast with the web
// process's peak memory meanwhile, printed beside its floors.
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { appPids, startApp, startDisplay } from '../tests/desktop/harness.mjs';
import { median } from './stats.mjs';
import { rss, webProcessOf } from '../tests/desktop/webProcess.mjs';

const MB = 1024 * 1024;
const seconds = (value) => `${(value / 1000).toFixed(2)} s`;
const mb = (value) => `${(value / MB).toFixed(1)} MB`;

// Page code defining `addNoisePhotos(note, count, width, height)`, which
// attaches `count` PNGs of random pixels to the note and answers their rows
// and their total size: noise does not compress, so each PNG is about its
// pixels' size, as photos are.
export const NOISE_PHOTOS = `
  function noise(width, height, type, quality) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    const pixels = context.createImageData(width, height);
    for (let p = 0; p < pixels.data.length; p += 1) pixels.data[p] = (p & 3) === 3 ? 255 : Math.random() * 256;
    context.putImageData(pixels, 0, 0);
    return new Promise((resolve) => canvas.toBlob(resolve, type, quality));
  }
  // A phone's photo taken upright: a JPEG whose EXIF block asks to turn it a quarter.
  async function noiseTurnedJpeg(width, height) {
    const jpeg = new Uint8Array(await (await noise(width, height, 'image/jpeg', 0.92)).arrayBuffer());
    const tiff = [0x4d, 0x4d, 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0];
    const body = [0x45, 0x78, 0x69, 0x66, 0, 0, ...tiff];
    const app1 = [0xff, 0xe1, (body.length + 2) >> 8, (body.length + 2) & 0xff, ...body];
    return new Blob([jpeg.subarray(0, 2), new Uint8Array(app1), jpeg.subarray(2)], { type: 'image/jpeg' });
  }
  async function addNoisePhotos(note, count, width, height, turned = false) {
    const rows = [];
    let total = 0;
    for (let i = 0; i < count; i += 1) {
      const blob = turned ? await noiseTurnedJpeg(width, height) : await noise(width, height, 'image/png');
      total += blob.size;
      const name = 'foto' + i + (turned ? '.jpg' : '.png');
      rows.push(await data.addAttachment('note', note, new File([blob], name, { type: blob.type })));
    }
    return { rows, total };
  }`;

// The piece size saveBytes sends, read from its source so the floors save
// the way an export does.
const SAVE_BYTES_SOURCE = fileURLToPath(new URL('../ui/export/saveBytes.ts', import.meta.url));
const PIECE_BYTES = (await readFile(SAVE_BYTES_SOURCE, 'utf8'))
  .match(/SAVE_PIECE_BYTES = ([\d\s*]+);/)[1]
  .split('*')
  .reduce((product, factor) => product * Number(factor), 1);

// Page code defining `saveInPieces(bytes, name, extension)`, which saves
// `bytes` through the host's save commands in the pieces saveBytes sends
// and answers the saved path (a failure rejects with the host's).
export const SAVE_IN_PIECES = `
  async function saveInPieces(bytes, name, extension) {
    const ipc = window.__TAVRUN_IPC__;
    const save = await ipc.invoke('save_begin', new Uint8Array(), { 'x-name': name, 'x-ext': extension, 'x-label': name });
    for (let at = 0; at < bytes.length; at += ${PIECE_BYTES}) {
      await ipc.invoke('save_part', bytes.subarray(at, at + ${PIECE_BYTES}), { 'x-save': String(save) });
    }
    return ipc.invoke('save_end', { save });
  }`;

/**
 * Runs `work(session)` in a fresh window whose save dialog answers
 * `session.target` (the extension added), and cleans up after it.
 */
export async function inExportWindow(name, work) {
  const scratch = await mkdtemp(path.join(os.tmpdir(), `tavrun-${name}-bench-`));
  const target = path.join(scratch, 'Eksport');
  const display = await startDisplay();
  const app = await startApp(display, { args: [`--test-save-as=${target}`] });
  await app.session.setTimeouts({ script: 120000 });
  try {
    const [hostPid] = await appPids(app.dataHome);
    await work({ app, target, webPid: await webProcessOf(hostPid) });
  } finally {
    await app.stop({ removeData: true });
    await display.stop();
    await rm(scratch, { recursive: true, force: true });
  }
}

/**
 * Waits until the web process's memory holds still (four readings a quarter
 * second apart within 2 MB, at most 20 s): a page that has just appeared is
 * still decoding and painting its pictures, and that growth is not the export's.
 */
async function memorySettled(webPid) {
  const readings = [];
  for (const end = Date.now() + 20000; Date.now() < end; ) {
    readings.push(await rss(webPid));
    const last = readings.slice(-4);
    if (last.length === 4 && Math.max(...last) - Math.min(...last) < 2 * MB) return;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// One export: `openMenu` (page code) opens the menu, then the item holding
// `label` is clicked; the time runs from that click to the first toast after it.
function exportOnce(app, openMenu, label) {
  return app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const label = arguments[0];
    try {
      ${openMenu}
      setTimeout(() => {
        try {
          const item = [...document.querySelectorAll('[role=menuitem]')].find((el) => el.textContent.includes(label));
          // Toasts already shown do not count: only one added after the click.
          const observer = new MutationObserver((records) => {
            for (const record of records) {
              for (const node of record.addedNodes) {
                if (!(node instanceof HTMLElement) || !node.classList.contains('toast')) continue;
                observer.disconnect();
                done({ ms: performance.now() - start, text: node.textContent });
                return;
              }
            }
          });
          observer.observe(document.body, { childList: true, subtree: true });
          const start = performance.now();
          item.click();
        } catch (error) {
          done({ ms: 0, text: String(error) });
        }
      }, 100);
    } catch (error) {
      done({ ms: 0, text: String(error) });
    }`, label);
}

/**
 * Exports `runs` times in each of `formats` ([menu label, extension]) and
 * prints two rows each: the median time beside the median of `floor(size,
 * extension)` (ms, measured after each export), and the largest growth of
 * the web process beside `photoBytes`. A toast without `saved` in it fails.
 */
export async function benchExports(
  { app, target, webPid },
  { runs, formats, openMenu, saved, floor, floorText, goalSeconds, photoBytes, photoText },
) {
  for (const [label, extension] of formats) {
    const times = [];
    const floors = [];
    const peaks = [];
    let size = 0;
    for (let run = 0; run < runs; run += 1) {
      const { growth, result } = await peakGrowth(webPid, () => exportOnce(app, openMenu, label));
      if (!result.text.includes(saved)) throw new Error(result.text);
      times.push(result.ms);
      peaks.push(growth);
      size = (await stat(`${target}.${extension}`)).size;
      floors.push(await floor(size, extension));
    }
    const time = median(times);
    const floorMs = median(floors);
    const growth = Math.max(...peaks);
    console.log(
      `${extension}: export ${seconds(time)} (file ${mb(size)}) | floor: ${floorText} ${seconds(floorMs)} | ratio ${(time / floorMs).toFixed(1)}× | goal ≤ ${goalSeconds} s`,
    );
    console.log(
      `${extension}: web process peak growth ${mb(growth)} | floor: ${photoText} ${mb(photoBytes)} | ratio ${(growth / photoBytes).toFixed(2)}× | goal ≤ 3×`,
    );
    // What handing the host a finished file of that size costs the page by itself, which no writer can save.
    await makeFinishedFile(app, size);
    const { growth: saving } = await peakGrowth(webPid, () => saveFinishedFile(app, extension));
    console.log(
      `${extension}: of that, saving a finished ${mb(size)} file alone (in ${mb(PIECE_BYTES)} pieces) grows it ${mb(saving)} (${(saving / photoBytes).toFixed(2)}× ${photoText})`,
    );
  }
}

/** The web process's largest growth over its settled memory while `work` runs, and what `work` answered. */
async function peakGrowth(webPid, work) {
  await memorySettled(webPid);
  const baseline = await rss(webPid);
  let peak = baseline;
  const sampler = setInterval(() => rss(webPid).then((value) => (peak = Math.max(peak, value)), () => {}), 5);
  try {
    const result = await work();
    return { growth: peak - baseline, result };
  } finally {
    clearInterval(sampler);
  }
}

/** `size` bytes in the page, every page of them written: the file an export has finished. */
async function makeFinishedFile(app, size) {
  await app.execute(
    `const bytes = new Uint8Array(arguments[0]);
    for (let at = 0; at < bytes.length; at += 4096) bytes[at] = at & 255;
    window.benchFinishedFile = bytes;`,
    size,
  );
}

/** Saves the finished file the way an export saves its file, and lets it go. */
async function saveFinishedFile(app, extension) {
  const failure = await app.executeAsync(
    `const done = arguments[arguments.length - 1];
    ${SAVE_IN_PIECES}
    const bytes = window.benchFinishedFile;
    delete window.benchFinishedFile;
    saveInPieces(bytes, 'alone', arguments[0]).then(() => done(null), (error) => done(JSON.stringify(error)));`,
    extension,
  );
  if (failure) throw new Error(`saving alone failed: ${failure}`);
}
