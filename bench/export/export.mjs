// Exporting a 100-page document with 20 pictures to PDF and to Word in the
// real window, from the note page's menu to the saved toast, with the web
// process's peak memory meanwhile. Floors, measured in the same run: saving
// a file of the same size through save_file alone (the time), and the
// pictures' total size (the memory). Goals: each export at most 5 s, and the
// web process growing by at most 3× the pictures' size.
// Usage: node bench/export/export.mjs [runs]   (TAVRUN_BINARY picks the app)
import { mkdtemp, rm, stat } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { appPids, startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { withData } from '../../tests/desktop/seed.mjs';
import { median } from '../stats.mjs';
import { rss, webProcessOf } from '../webProcess.mjs';

const runs = Number(process.argv[2] ?? 3);
const PICTURES = 20;
const PARAGRAPHS = 1000; // about ten a page
const MB = 1024 * 1024;

const seconds = (value) => `${(value / 1000).toFixed(2)} s`;
const mb = (value) => `${(value / MB).toFixed(1)} MB`;

const scratch = await mkdtemp(path.join(os.tmpdir(), 'tavrun-export-bench-'));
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
    const note = await data.createNote(subject, null, 'document', 'Speciale');
    // Photos as they come: noise does not compress, so each PNG is about its pixels' size.
    const ids = [];
    let total = 0;
    for (let i = 0; i < ${PICTURES}; i += 1) {
      const canvas = document.createElement('canvas');
      canvas.width = 1000;
      canvas.height = 750;
      const context = canvas.getContext('2d');
      const pixels = context.createImageData(1000, 750);
      for (let p = 0; p < pixels.data.length; p += 1) pixels.data[p] = (p & 3) === 3 ? 255 : Math.random() * 256;
      context.putImageData(pixels, 0, 0);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
      total += blob.size;
      const row = await data.addAttachment('note', note, new File([blob], 'foto' + i + '.png', { type: 'image/png' }));
      ids.push(row.id);
    }
    const words = 'Cellen er den mindste enhed i levende organismer og består af cytoplasma omgivet af en membran'.split(' ');
    const content = [];
    for (let i = 0; i < ${PARAGRAPHS}; i += 1) {
      if (i % 50 === 0) content.push({ type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text: 'Afsnit ' + (i / 50 + 1) }] });
      const text = Array.from({ length: 60 }, (_, w) => words[(i + w) % words.length]).join(' ');
      content.push({ type: 'paragraph', content: [{ type: 'text', text }] });
      if (i % 50 === 25) content.push({ type: 'image', attrs: { src: null, alt: 'foto', title: null, attachment: ids[(i - 25) / 50] } });
    }
    const json = JSON.stringify({ type: 'doc', content });
    await data.saveNoteContent(note, json, '');
    return { note, total };`);
  await app.execute(`location.hash = '#/notes/${made.note}';`);
  // The export starts on a settled page: its menu there and every picture drawn.
  await waitFor(
    () =>
      app.execute(`const pictures = [...document.querySelectorAll('.ProseMirror img')];
        return !!document.querySelector('[aria-label="Flere handlinger"]') && pictures.length === ${PICTURES}
          && pictures.every((img) => img.complete && img.naturalWidth > 0);`),
    { what: 'the note page with its pictures', timeout: 60000 },
  );

  // One export from the menu, timed in the page from the click to the toast.
  const exportOnce = (label) =>
    app.executeAsync(`
      const done = arguments[arguments.length - 1];
      try {
        document.querySelector('[aria-label="Flere handlinger"]').click();
        setTimeout(() => {
          try {
            const item = [...document.querySelectorAll('[role=menuitem]')].find((el) => el.textContent.includes(${JSON.stringify(label)}));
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
      }`);
  // The floor: the same number of bytes saved through save_file alone.
  const saveOnce = (size, extension) =>
    app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const bytes = new Uint8Array(${size});
      const start = performance.now();
      window.__TAVRUN_IPC__.invoke('save_file', bytes, { 'x-name': 'floor', 'x-ext': '${extension}', 'x-label': 'floor' })
        .then(() => done(performance.now() - start), (error) => done({ error: String(error) }));`);

  for (const [label, extension] of [['Download som PDF', 'pdf'], ['Download som Word', 'docx']]) {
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
      if (!result.text.includes('Gemt')) throw new Error(result.text);
      times.push(result.ms);
      peaks.push(peak - baseline);
      size = (await stat(`${target}.${extension}`)).size;
      floors.push(await saveOnce(size, extension));
    }
    const time = median(times);
    const floor = median(floors);
    const growth = Math.max(...peaks);
    console.log(
      `${extension}: export ${seconds(time)} (file ${mb(size)}) | floor: save_file of the same size ${seconds(floor)} | ratio ${(time / floor).toFixed(1)}× | goal ≤ 5 s`,
    );
    console.log(
      `${extension}: web process peak growth ${mb(growth)} | floor: the pictures ${mb(made.total)} | ratio ${(growth / made.total).toFixed(2)}× | goal ≤ 3×`,
    );
  }
} finally {
  await app.stop({ removeData: true });
  await display.stop();
  await rm(scratch, { recursive: true, force: true });
}
