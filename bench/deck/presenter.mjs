// Presenter mode in the desktop window: the time from the key press that
// moves to the next slide until that slide is painted with its pictures, on
// a 20-slide deck with five photos, six charts and shapes, in the slide-alone
// view and in the cue-card view (which redraws the current and the next
// slide). A slide counts as painted at the end of the first frame that begins
// after every picture in the view has decoded: WebKit decodes a large picture
// apart from the frame, so the frame after the change may show the photo's
// box without the photo. Presses onto a view with a photo are shown apart.
//
// Each slide stays shown for a while before the next key, as when presenting
// (the presenter decodes the neighbours' pictures meanwhile); the key it
// ignores waits the same. `--dwell MS` sets the while (0: keys back to back).
//
// The floor, from the same run: a key the presentation takes and ignores
// ("q"), timed the same way, so the frame itself and the key's dispatch.
// Goal: p95 ≤ 50 ms.
//
// Usage: node bench/deck/presenter.mjs [--dwell MS]
//   TAVRUN_BINARY (desktop build) as for the tests.
import { startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { seedScript } from '../pageWindows.mjs';
import { percentile } from '../stats.mjs';

const SLIDES = 20;
const PRESSES = 60;
const DWELL_FLAG = process.argv.indexOf('--dwell');
/** How long each view stays before the next key, in ms. */
const DWELL_MS = DWELL_FLAG >= 0 ? Number(process.argv[DWELL_FLAG + 1]) : 300;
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
 * interleaved with the floor's key. A press is timed until the end of the
 * first frame whose animation callback finds every picture of the view
 * decoded, so that frame paints them.
 */
const MEASURE = `
  const [presses, slides, dwell, done] = arguments;
  const press = async (key) => {
    await new Promise((resolve) => setTimeout(resolve, dwell));
    const start = performance.now();
    window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    await null; // the presenter's update commits in a microtask of the key's own
    const pictures = [...document.querySelectorAll('.presenter img')];
    let decoded = false;
    void Promise.all(pictures.map((picture) => picture.decode().catch(() => {}))).then(() => (decoded = true));
    for (;;) {
      const shows = await new Promise((resolve) => requestAnimationFrame(() => resolve(decoded)));
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (shows) break;
    }
    return { painted: performance.now() - start, photo: pictures.some((picture) => !picture.src.startsWith('data:')) };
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
  const floorPainted = floor.map((press) => press.painted);
  const floorP95 = percentile(floorPainted, 0.95);
  const photos = moves.filter((move) => move.photo).map((move) => move.painted);
  const plain = moves.filter((move) => !move.photo).map((move) => move.painted);
  console.log(`\n${view}: ${moves.length} presses ${DWELL_MS} ms apart, ${photos.length} onto a view with a photo`);
  console.log(row('floor (an ignored key, same frame)', floorPainted));
  for (const [name, values] of [
    ['next slide painted, no photo in the view', plain],
    ['next slide painted, a photo in the view', photos],
  ]) {
    const p95 = percentile(values, 0.95);
    console.log(row(name, values));
    console.log(`  ratio at p95: ${(p95 / floorP95).toFixed(2)}; goal p95 <= ${GOAL_MS} ms: ${p95 <= GOAL_MS ? 'met' : 'MISSED'}`);
  }
}

const display = await startDisplay();
const app = await startApp(display);
try {
  await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
  const id = await app.executeAsync(SEED, SLIDES);
  if (typeof id !== 'string') throw new Error(JSON.stringify(id));
  await app.session.setTimeouts({ script: 300000 });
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
    const result = await app.executeAsync(MEASURE, PRESSES, SLIDES, DWELL_MS);
    if (result.error) throw new Error(result.error);
    report(`desktop window (WebKitGTK), ${view}`, result);
    await app.execute(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));`);
    await waitFor(async () => !(await app.execute(`return !!document.querySelector('.presenter');`)), { what: 'the presenter to close' });
  }
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}
