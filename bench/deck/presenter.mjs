// Presenter mode in the desktop window: the time from the key press that
// moves to the next slide until that slide is painted (the frame after the
// change), on a 20-slide deck with five photos, six charts and shapes, in the
// slide-alone view and in the cue-card view (which redraws the current and
// the next slide). For presses onto a photo, also the time until the photo's
// decode() has resolved: WebKit decodes a large picture apart from the frame.
//
// The floor, from the same run: a key the presentation takes and ignores
// ("q"), timed the same way, so the frame itself and the key's dispatch.
// Goal: p95 ≤ 50 ms.
//
// Usage: node bench/deck/presenter.mjs
//   TAVRUN_BINARY (desktop build) as for the tests.
import { startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { seedScript } from '../pageWindows.mjs';
import { percentile } from '../stats.mjs';

const SLIDES = 20;
const PRESSES = 60;
const GOAL_MS = 50;

/** Runs in the page: a presentation note with photos made in the page; answers its id. */
const SEED = seedScript('Historie', `
    const [slides] = arguments;
    const note = await data.createNote(subject, null, 'presentation', 'Foredrag');
    // Photos: noise that compresses badly, as a camera's pictures do.
    const photo = async (n) => {
      const canvas = document.createElement('canvas');
      canvas.width = 1920; canvas.height = 1080;
      const context = canvas.getContext('2d');
      const pixels = context.createImageData(1920, 1080);
      let seed = n + 1;
      for (let i = 0; i < pixels.data.length; i += 4) {
        seed = (seed * 1103515245 + 12345) >>> 0;
        pixels.data[i] = seed & 255; pixels.data[i + 1] = (seed >> 8) & 255; pixels.data[i + 2] = (i >> 12) & 255; pixels.data[i + 3] = 255;
      }
      context.putImageData(pixels, 0, 0);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.9));
      return (await data.addAttachment('note', note, new File([blob], 'foto-' + n + '.jpg', { type: 'image/jpeg' }))).id;
    };
    const deck = { v: 1, theme: 'light', slides: [] };
    let bytes = 0;
    for (let n = 0; n < slides; n += 1) {
      const elements = [
        { id: 't' + n, type: 'text', role: 'title', x: 120, y: 90, w: 1680, h: 150, size: 64, bold: true, text: 'Slide nummer ' + (n + 1) },
        { id: 'b' + n, type: 'text', x: 120, y: 280, w: 800, h: 700, size: 38, bullets: true, text: 'Første punkt\\nAndet punkt med mere tekst\\nTredje punkt' },
        { id: 's' + n, type: 'shape', shape: n % 2 ? 'ellipse' : 'rect', x: 1600, y: 900, w: 200, h: 120 },
      ];
      if (n % 4 === 1) {
        const id = await photo(n);
        elements.push({ id: 'p' + n, type: 'image', attachment: id, fit: 'cover', x: 1000, y: 280, w: 800, h: 600 });
      } else if (n % 3 === 0) {
        const categories = Array.from({ length: 12 }, (_, i) => 'M' + (i + 1));
        const series = [0, 1, 2].map((s) => ({ name: 'Serie ' + (s + 1), values: categories.map((_, i) => ((i * 7 + s * 13 + n) % 20) + 1) }));
        elements.push({ id: 'c' + n, type: 'chart', chart: ['column', 'line', 'pie', 'bar'][n % 4], title: 'Diagram ' + n, data: { categories, series }, x: 1000, y: 280, w: 800, h: 600 });
      }
      deck.slides.push({ id: 'slide-' + n, layout: 'content', elements });
    }
    for (let n = 0; n < slides; n += 1) await data.createCueCard({ deckId: note, slideId: 'slide-' + n }, 'Husk at sige noget om slide ' + (n + 1));
    await data.saveNoteContent(note, JSON.stringify(deck), '');
    return note;`);

/**
 * Runs in the page with the presenter open: times key presses, the moving key
 * interleaved with the floor's key. Each press gives two times: to the frame
 * after the change (the slide drawn), and on until its pictures' decode()
 * has resolved, which WebKit may finish after that frame for a large photo.
 */
const MEASURE = `
  const [presses, slides, done] = arguments;
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const press = async (key) => {
    const start = performance.now();
    window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    await null; // the presenter's update commits in a microtask of the key's own
    await frame();
    const painted = performance.now() - start;
    const pictures = [...document.querySelectorAll('.presenter img')];
    await Promise.all(pictures.map((picture) => picture.decode().catch(() => {})));
    return { painted, decoded: performance.now() - start, photo: pictures.some((picture) => !picture.src.startsWith('data:')) };
  };
  const position = () => document.querySelector('.presenter-bar-position').textContent;
  (async () => {
    const moves = [];
    const floor = [];
    let at = 0;
    for (let i = 0; i < presses + 5; i += 1) {
      if (at === slides - 1) { await press('Home'); at = 0; }
      const moved = await press('ArrowRight');
      at += 1;
      const ignored = await press('q');
      // The first presses warm the pictures' cache and the code; they are not counted.
      if (i >= 5) { moves.push(moved); floor.push(ignored); }
    }
    return { moves, floor, position: position() };
  })().then(done, (error) => done({ error: String(error) }));`;

function report(view, { moves, floor }) {
  const row = (name, values) => `${name.padEnd(44)} p50 ${percentile(values, 0.5).toFixed(1)} ms  p95 ${percentile(values, 0.95).toFixed(1)} ms`;
  const painted = moves.map((move) => move.painted);
  const floorPainted = floor.map((press) => press.painted);
  const p95 = percentile(painted, 0.95);
  const floorP95 = percentile(floorPainted, 0.95);
  console.log(`\n${view}: ${moves.length} presses, ${moves.filter((move) => move.photo).length} onto a view with a photo`);
  console.log(row('next slide painted (frame after the change)', painted));
  console.log(row('floor (an ignored key, same frame)', floorPainted));
  console.log(`ratio at p95: ${(p95 / floorP95).toFixed(2)}; goal p95 <= ${GOAL_MS} ms: ${p95 <= GOAL_MS ? 'met' : 'MISSED'}`);
  const photos = moves.filter((move) => move.photo).map((move) => move.decoded);
  if (photos.length > 0) console.log(row('  with a photo, until its decode() resolved', photos));
}

const display = await startDisplay();
const app = await startApp(display);
try {
  await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
  const id = await app.executeAsync(SEED, SLIDES);
  if (typeof id !== 'string') throw new Error(JSON.stringify(id));
  await app.execute(`location.hash = '#/notes/${id}';`);
  for (const [view, item] of [
    ['slide alone', 'Præsentér'],
    ['with cue cards', 'Præsentér med talekort'],
  ]) {
    await waitFor(() => app.execute(`const button = [...document.querySelectorAll('.deck-toolbar button')].find((b) => b.textContent.trim() === 'Præsentér'); button?.click(); return !!button;`), {
      what: 'the editor',
      timeout: 30000,
    });
    await waitFor(() => app.execute(`const item = [...document.querySelectorAll('[role="menuitem"]')].find((b) => b.textContent.trim() === arguments[0]); item?.click(); return !!item;`, item), {
      what: `the menu item ${item}`,
    });
    await waitFor(() => app.execute(`return !!document.querySelector('.presenter-bar-position');`), { what: 'the presenter' });
    const result = await app.executeAsync(MEASURE, PRESSES, SLIDES);
    if (result.error) throw new Error(result.error);
    report(`desktop window (WebKitGTK), ${view}`, result);
    await app.execute(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));`);
    await waitFor(async () => !(await app.execute(`return !!document.querySelector('.presenter');`)), { what: 'the presenter to close' });
  }
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}
