// Presenting from the presentation editor in the real window, with a window
// manager on the display (without one no window goes full screen): the X
// window is full screen while presenting, the arrow key moves to slide 2
// (a picture of the screen is kept), and Escape leaves full screen with the
// editor on slide 2 and the focus on it.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { elementWithText, clickText } from './elements.mjs';
import { focusAppWindow, SCREEN, startApp, startDisplay, startWindowManager, waitFor, xdotool } from './harness.mjs';
import { seedNote, withData } from './seed.mjs';

const execFileAsync = promisify(execFile);

const DECK = JSON.stringify({
  v: 1,
  theme: 'dark',
  slides: [1, 2, 3].map((n) => ({
    id: `slide-${n}`,
    layout: 'title',
    elements: [
      { id: `title-${n}`, type: 'text', role: 'title', x: 120, y: 340, w: 1680, h: 200, size: 96, bold: true, align: 'center', text: `Punkt ${n}` },
      { id: `mark-${n}`, type: 'shape', shape: 'ellipse', x: 120 + 500 * (n - 1), y: 700, w: 200, h: 200 },
    ],
  })),
});

const shared = {};
before(async () => {
  shared.display = await startDisplay();
  shared.stopWindowManager = await startWindowManager(shared.display);
  shared.app = await startApp(shared.display);
});
after(async () => {
  await shared.app?.stop({ removeData: true });
  await shared.stopWindowManager?.();
  await shared.display?.stop();
});

/** The app window's _NET_WM_STATE as xprop prints it. */
async function windowState() {
  const { stdout } = await execFileAsync('xdotool', ['search', '--onlyvisible', '--name', '^TAVRUN$'], { env: shared.display.env });
  const id = stdout.trim().split('\n')[0];
  return (await execFileAsync('xprop', ['-id', id, '_NET_WM_STATE'], { env: shared.display.env })).stdout;
}
const isFullscreen = async () => (await windowState()).includes('_NET_WM_STATE_FULLSCREEN');
/** The position the presenter's control bar shows, "n / m". */
const presenterPosition = () =>
  shared.app.execute(`return document.querySelector('[role="dialog"][aria-label="Præsentation"] .presenter-bar-position')?.textContent ?? null;`);

test('"Præsentér" shows the deck full screen; the arrow key moves on; Escape returns to the editor on that slide', async () => {
  const { app, display } = shared;
  const id = await seedNote(app, 'presentation', 'Foredrag');
  await withData(app, 'await data.saveNoteContent(args[0], args[1], "");', id, DECK);
  await app.execute(`location.hash = '#/notes/${id}';`);
  await elementWithText(app, '.deck-toolbar button', 'Præsentér');
  assert.equal(await isFullscreen(), false);

  await clickText(app, '.deck-toolbar button', 'Præsentér');
  await clickText(app, '[role="menuitem"]', 'Præsentér');
  await waitFor(isFullscreen, { what: 'the window to go full screen' });
  await waitFor(async () => (await app.execute('return [innerWidth, innerHeight].join();')) === `${SCREEN.width},${SCREEN.height}`, {
    what: 'the page to fill the screen',
  });
  assert.equal(await presenterPosition(), '1 / 3');

  // A real key press through the X server, as the student's keyboard gives it.
  await focusAppWindow(display);
  await xdotool(display, ['key', 'Right']);
  await waitFor(async () => (await presenterPosition()) === '2 / 3', { what: 'slide 2 in the presenter' });
  const slideWidth = await app.execute(`return document.querySelector('.presenter .slide-view').getBoundingClientRect().width;`);
  assert.equal(slideWidth, SCREEN.width);
  await app.screenshot('presenter-slide-2');

  await xdotool(display, ['key', 'Escape']);
  await waitFor(async () => !(await isFullscreen()), { what: 'the window to leave full screen' });
  await waitFor(async () => (await presenterPosition()) === null, { what: 'the presenter to close' });
  await waitFor(async () => (await app.execute(`return document.querySelector('.deck-status').textContent;`)).startsWith('Slide 2 af 3 '), {
    what: 'the editor on slide 2',
  });
  // The slide shown last has the focus, and the keys go on from there.
  await waitFor(async () => (await app.execute(`return document.activeElement.getAttribute('aria-label');`)) === 'Slide 2: Punkt 2', {
    what: 'the focus on slide 2 in the slide list',
  });
  await xdotool(display, ['key', 'Down']);
  await waitFor(async () => (await app.execute(`return document.querySelector('.deck-status').textContent;`)).startsWith('Slide 3 af 3 '), {
    what: 'the editor on slide 3',
  });
});
