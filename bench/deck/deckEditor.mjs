// The presentation editor with a big deck, in the desktop window (and in the
// browser preview on Debian's chromium when asked):
//   - dragging a text box on a 40-slide deck with 20 pictures: the time
//     between frames while the box follows a move every frame, and the work
//     of one move (from the mouse event until the layout is computed again);
//     floor: the same drag on a one-slide deck, in the same run. The slide
//     list must not redraw every thumbnail per move: the thumbnails changed
//     during the drag are counted. Goal: frame time p95 ≤ 16.7 ms.
//   - opening a 100-slide deck until the canvas and all 100 thumbnails are
//     painted; floor: opening a one-slide deck the same way. Goal: ≤ 1 s.
// The web view's clock ticks in whole milliseconds; the frame times are
// shown beside the idle frames of the same window.
//
// Usage: node bench/deck/deckEditor.mjs [desktop|chromium]...   (default: desktop)
//   TAVRUN_BINARY (desktop build), TAVRUN_DIST (preview build) as for the tests.
import { inWindowsAsked, seedScript } from '../pageWindows.mjs';
import { percentile, printRow } from '../stats.mjs';

const OPENS = 5;
const DRAG_FRAMES = 120;
const FRAME_GOAL_MS = 16.7;
const OPEN_GOAL_MS = 1000;

/** Runs in the page: the three decks (40 slides with 20 pictures, 100 slides, one slide); answers their ids. */
const SEED = seedScript('Geografi', `
    const picture = async (owner, n) => {
      const canvas = document.createElement('canvas');
      canvas.width = 800;
      canvas.height = 600;
      const g = canvas.getContext('2d');
      g.fillStyle = 'hsl(' + (n * 37) % 360 + ', 60%, 55%)';
      g.fillRect(0, 0, 800, 600);
      g.fillStyle = '#fff';
      g.font = '120px sans-serif';
      g.fillText('Foto ' + n, 120, 340);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
      return (await data.addAttachment('note', owner, new File([blob], 'foto' + n + '.png', { type: 'image/png' }))).id;
    };
    const text = (id, y, words, role) => ({ id, type: 'text', role, x: 120, y, w: 1680, h: role === 'title' ? 150 : 600, size: role === 'title' ? 64 : 40, bold: role === 'title', bullets: role !== 'title', text: words });
    const slideOf = (n, image) => ({
      id: 's' + n,
      layout: image ? 'imageText' : 'content',
      elements: [
        text('t' + n, 90, 'Slide ' + (n + 1) + ': klimaet i Danmark', 'title'),
        text('b' + n, 280, 'Nedbør stiger\\nHavet stiger\\nFlere storme om vinteren', 'body'),
        ...(image ? [{ id: 'i' + n, type: 'image', x: 1020, y: 280, w: 780, h: 680, attachment: image, fit: 'cover' }] : []),
        { id: 'drag' + n, type: 'text', role: 'body', x: 200, y: 700, w: 500, h: 120, size: 40, text: 'Træk mig' },
      ],
    });
    const deck = async (title, count, pictures) => {
      const id = await data.createNote(subject, null, 'presentation', title);
      const slides = [];
      for (let n = 0; n < count; n += 1) slides.push(slideOf(n, n % 2 === 0 && n / 2 < pictures ? await picture(id, n) : null));
      await data.saveNoteContent(id, JSON.stringify({ v: 1, theme: 'light', slides }), '');
      return id;
    };
    return { pictures: await deck('Stor', 40, 20), hundred: await deck('Hundrede', 100, 0), single: await deck('En', 1, 1) };`);

/** Runs in the page: opens a note and answers the ms until its canvas and all its thumbnails are painted. */
const OPEN = `
  const [id, slides, done] = arguments;
  location.hash = '#/';
  setTimeout(() => {
    const start = performance.now();
    location.hash = '#/notes/' + id;
    const check = () => {
      const canvas = document.querySelector('[data-testid=deck-canvas] .slide-view');
      const thumbs = document.querySelectorAll('ol[aria-label=Slides] > li .slide-view').length;
      if (canvas && thumbs === slides) requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
      else requestAnimationFrame(check);
    };
    check();
  }, 300);`;

/** Runs in the page, with the deck open: idle frames, then a drag of the box "Træk mig" with one move a frame. */
const DRAG = `
  const [frames, done] = arguments;
  const hit = [...document.querySelectorAll('[data-testid=deck-canvas] .deck-hit')].at(-1);
  const list = document.querySelector('ol[aria-label=Slides]');
  const changed = new Set();
  const observer = new MutationObserver((records) => {
    for (const record of records) {
      const entry = (record.target.nodeType === 1 ? record.target : record.target.parentElement)?.closest('li');
      if (entry) changed.add(entry);
    }
  });
  const run = (count, each) => new Promise((resolve) => {
    const gaps = [];
    const work = [];
    let last = performance.now();
    const tick = (now) => {
      gaps.push(now - last);
      last = now;
      if (gaps.length > count) return resolve({ gaps: gaps.slice(1), work });
      const started = performance.now();
      each(gaps.length);
      void document.body.offsetHeight;
      work.push(performance.now() - started);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  (async () => {
    const idle = await run(frames, () => {});
    const id = hit.dataset.hitId;
    const leftOf = () => parseFloat(document.querySelector('[data-hit-id="' + id + '"]').style.left);
    const startLeft = leftOf();
    const box = hit.getBoundingClientRect();
    const x = box.left + 10;
    const y = box.top + 10;
    hit.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0, clientX: x, clientY: y }));
    observer.observe(list, { subtree: true, childList: true, attributes: true, characterData: true });
    const drag = await run(frames, (i) => {
      const step = i * 3;
      window.dispatchEvent(new MouseEvent('mousemove', { bubbles: true, clientX: x + step, clientY: y - step / 2 }));
    });
    observer.disconnect();
    const moved = leftOf() - startLeft;
    window.dispatchEvent(new MouseEvent('mouseup', { bubbles: true, clientX: x, clientY: y }));
    done({ idle: idle.gaps, gaps: drag.gaps, work: drag.work, thumbsChanged: changed.size, thumbs: list.children.length, moved });
  })();`;

const openDeck = async (run, id) => {
  await run(`location.hash = '#/notes/' + arguments[0]; arguments[arguments.length - 1]();`, id);
  await run(`
    const done = arguments[arguments.length - 1];
    const check = () => document.querySelector('[data-testid=deck-canvas] .deck-hit') ? setTimeout(done, 500) : requestAnimationFrame(check);
    check();`);
};

async function measure(where, run) {
  const seeded = await run(SEED);
  if (seeded.error) throw new Error(seeded.error);
  const opened = [];
  const floor = [];
  for (let i = 0; i < OPENS; i += 1) {
    floor.push(await run(OPEN, seeded.single, 1));
    opened.push(await run(OPEN, seeded.hundred, 100));
  }
  await openDeck(run, seeded.single);
  const single = await run(DRAG, DRAG_FRAMES);
  await openDeck(run, seeded.pictures);
  const big = await run(DRAG, DRAG_FRAMES);

  console.log(`\n${where}`);
  console.log('opening a 100-slide deck until the canvas and the slide list are painted (floor: a one-slide deck):');
  printRow('open', opened, floor, OPEN_GOAL_MS);
  console.log(`first open: ${opened[0].toFixed(0)} ms`);
  console.log(`dragging a text box on a 40-slide deck with 20 pictures (floor: the same drag on a one-slide deck), ${DRAG_FRAMES} moves:`);
  printRow('frames', big.gaps, single.gaps, FRAME_GOAL_MS);
  printRow('move', big.work, single.work, FRAME_GOAL_MS);
  console.log(`idle frames of the window: p50 ${percentile(big.idle, 0.5).toFixed(1)} ms  p95 ${percentile(big.idle, 0.95).toFixed(1)} ms`);
  console.log(`thumbnails changed during the drag: ${big.thumbsChanged} of ${big.thumbs}; the box ended ${big.moved} canvas px from where it began (one slide: ${single.moved})`);
}

// By default the desktop window alone.
await inWindowsAsked(measure, { order: ['desktop', 'chromium'], byDefault: ['desktop'], viewport: { width: 1440, height: 900 } });
