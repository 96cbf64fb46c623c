// The home page's greeting in the desktop window: set-up leaves a colour emoji
// font behind, and the web view draws the greeting's waving hand in colour,
// not as an empty box. A screenshot of the greeting is kept.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';

import { startApp, startDisplay, waitFor } from './harness.mjs';

const execFileAsync = promisify(execFile);

// Draws the hand in the greeting's own font on a canvas and counts pixels
// that are neither grey nor black: a missing glyph, a box or a monochrome
// fallback draws in the fill colour only.
const COLOURED_HAND_PIXELS = `
  const title = document.querySelector('.home-header .page-title');
  if (!title || !title.textContent.includes('👋')) return null;
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 80;
  const context = canvas.getContext('2d');
  context.font = '64px ' + getComputedStyle(title).fontFamily;
  context.textBaseline = 'top';
  context.fillStyle = '#000';
  context.fillText('👋', 4, 4);
  const pixels = context.getImageData(0, 0, 80, 80).data;
  let coloured = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    const [r, g, b, a] = pixels.slice(i, i + 4);
    if (a > 128 && Math.max(r, g, b) - Math.min(r, g, b) > 60) coloured += 1;
  }
  return { coloured };`;

describe('the greeting', () => {
  let display;
  let app;
  before(async () => {
    display = await startDisplay();
  });
  after(async () => {
    await app?.stop({ removeData: true });
    await display?.stop();
  });

  test('the system knows a colour emoji font (scripts/setup.sh installs one)', async () => {
    const { stdout } = await execFileAsync('fc-list', [':color=true', 'family']);
    assert.notEqual(stdout.trim(), '', 'no colour font: run scripts/setup.sh');
  });

  test('the waving hand of the home page is drawn in colour', async () => {
    app = await startApp(display);
    const { coloured } = await waitFor(() => app.execute(COLOURED_HAND_PIXELS), { what: 'the greeting', timeout: 20000 });
    const file = await app.screenshot('home-greeting');
    console.log(`screenshot: ${file}`);
    assert.ok(coloured > 200, `${coloured} coloured pixels in the hand`);
  });
});
