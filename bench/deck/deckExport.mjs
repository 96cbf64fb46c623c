// Exporting a 30-slide presentation with 10 photos (about 30 MB) and 5 charts
// to PDF and to PowerPoint in the real window, from the editor's "Eksportér"
// menu to the saved toast, with the web process's peak memory meanwhile.
// Floors, measured in the same run: reading the same photo bytes from the
// attachment store (the time), and the photos' total size (the memory).
// Goals: each export at most 3 s, and the web process growing by at most 3×
// the photos' size.
// Usage: node bench/deck/deckExport.mjs [runs]   (TAVRUN_BINARY picks the app)
import { mkdtemp, rm, stat } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { appPids, startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { withData } from '../../tests/desktop/seed.mjs';
import { median } from '../stats.mjs';
import { rss, webProcessOf } from '../webProcess.mjs';

const runs = Number(process.argv[2] ?? 3);
const SLIDES = 30;
const PHOTOS = 10;
const CHARTS = 5;
const MB = 1024 * 1024;

const seconds = (value) => `${(value / 1000).toFixed(2)} s`;
const mb = (value) => `${(value / MB).toFixed(1)} MB`;

const scratch = await mkdtemp(path.join(os.tmpdir(), 'tavrun-deck-bench-'));
const target = path.join(scratch, 'Eksport');
const display = await startDisplay();
const app = await startApp(display, { args: [`--test-save-as=${target}`] });
await app.session.setTimeouts({ script: 120000 });
try {
  const [hostPid] = await appPids(app.dataHome);
  const webPid = await webProcessOf(hostPid);
  const made = await withData(app, `
    const education = await data.createEducation('Bench');
    const year = await data.createYear(education, '1');
    const subject = await data.createSubject(year, 'Biologi', 'sky', 'book');
    const note = await data.createNote(subject, null, 'presentation', 'Fremlæggelse');
    // Photos as they come: noise does not compress, so each PNG is about its pixels' size (3 MB).
    const photos = [];
    let total = 0;
    for (let i = 0; i < ${PHOTOS}; i += 1) {
      const canvas = document.createElement('canvas');
      canvas.width = 1000;
      canvas.height = 1000;
      const context = canvas.getContext('2d');
      const pixels = context.createImageData(1000, 1000);
      for (let p = 0; p < pixels.data.length; p += 1) pixels.data[p] = (p & 3) === 3 ? 255 : Math.random() * 256;
      context.putImageData(pixels, 0, 0);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
      total += blob.size;
      photos.push(await data.addAttachment('note', note, new File([blob], 'foto' + i + '.png', { type: 'image/png' })));
    }
    const slides = [];
    for (let i = 0; i < ${SLIDES}; i += 1) {
      const elements = [
        { id: 't' + i, type: 'text', x: 120, y: 90, w: 1680, h: 150, text: 'Slide ' + (i + 1) + ': fotosyntese', role: 'title', size: 64, bold: true },
        { id: 'b' + i, type: 'text', x: 1000, y: 280, w: 800, h: 700, text: 'Lys\\nVand\\nKuldioxid\\nSukker og ilt', size: 38, bullets: true },
        { id: 'p' + i, type: 'image', x: 120, y: 280, w: 820, h: 680, attachment: photos[i % ${PHOTOS}].id, fit: i % 2 ? 'cover' : 'contain' },
      ];
      if (i % ${SLIDES / CHARTS} === 0) {
        elements.push({ id: 'c' + i, type: 'chart', x: 1000, y: 600, w: 800, h: 400, chart: ['column', 'bar', 'line', 'pie', 'scatter'][(i / ${SLIDES / CHARTS}) % 5], title: 'Ilt',
          data: { categories: ['1', '2', '3', '4', '5', '6'], series: [{ name: 'Ilt', values: [3, 5, 2, 8, 6, 4] }, { name: 'CO2', values: [4, 2, 6, 1, 3, 5] }] }, source: null });
      }
      slides.push({ id: 's' + i, layout: 'blank', elements });
      await data.createCueCard({ deckId: note, slideId: 's' + i }, 'Husk at sige noget om slide ' + (i + 1));
    }
    await data.saveNoteContent(note, JSON.stringify({ v: 1, theme: 'light', slides }), '');
    return { note, total, paths: photos.map((row) => row.storage_path) };`);
  await app.execute(`location.hash = '#/notes/${made.note}';`);
  await waitFor(
    () => app.execute('return !!document.querySelector("[data-testid=deck-canvas] .slide-view");'),
    { what: 'the presentation editor', timeout: 60000 },
  );

  // One export from the menu, timed in the page from the click to the toast.
  const exportOnce = (label) =>
    app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const label = arguments[0];
      try {
        [...document.querySelectorAll('button')].find((el) => el.textContent.trim() === 'Eksportér').click();
        setTimeout(() => {
          try {
            const item = [...document.querySelectorAll('[role=menuitem]')].find((el) => el.textContent.includes(label));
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
  // The floor: the same photos' bytes read from the attachment store.
  const readPhotos = () =>
    withData(app, `
      const start = performance.now();
      let bytes = 0;
      for (const path of args[0]) bytes += (await data.attachmentStore.read(path)).length;
      return performance.now() - start;`, made.paths);

  for (const [label, extension] of [['PDF (.pdf)', 'pdf'], ['PowerPoint (.pptx)', 'pptx']]) {
    const times = [];
    const floors = [];
    const peaks = [];
    let size = 0;
    for (let run = 0; run < runs; run += 1) {
      const baseline = await rss(webPid);
      let peak = baseline;
      const sampler = setInterval(() => rss(webPid).then((value) => (peak = Math.max(peak, value)), () => {}), 5);
      const result = await exportOnce(label);
      clearInterval(sampler);
      if (!result.text.includes('gemt')) throw new Error(result.text);
      times.push(result.ms);
      peaks.push(peak - baseline);
      size = (await stat(`${target}.${extension}`)).size;
      floors.push(await readPhotos());
    }
    const time = median(times);
    const floor = median(floors);
    const growth = Math.max(...peaks);
    console.log(
      `${extension}: export ${seconds(time)} (file ${mb(size)}) | floor: reading the photos from the store ${seconds(floor)} | ratio ${(time / floor).toFixed(1)}× | goal ≤ 3 s`,
    );
    console.log(
      `${extension}: web process peak growth ${mb(growth)} | floor: the photos ${mb(made.total)} | ratio ${(growth / made.total).toFixed(2)}× | goal ≤ 3×`,
    );
  }
} finally {
  await app.stop({ removeData: true });
  await display.stop();
  await rm(scratch, { recursive: true, force: true });
}
