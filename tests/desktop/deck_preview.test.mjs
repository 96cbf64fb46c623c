// The deck preview in the desktop web view: mounted into the window, under
// its content policy, a chart's SVG picture decodes from its data address,
// the slide is scaled to its room and a picture of the screen is kept. The
// preview is bundled from the sources and run as the script itself, since
// the window's policy allows no eval.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { bundleFixture } from '../browser/fixtures/bundle.mjs';

import { sharedApp } from './shared_app.mjs';

const shared = sharedApp();
let bundle = '';

before(async () => {
  const { code, css } = await bundleFixture('deck.mjs', 'deck');
  bundle = `${code}\nconst DECK_CSS = ${JSON.stringify(css)};`;
});

const DECK = JSON.stringify({
  v: 1,
  theme: 'ocean',
  slides: [
    {
      id: 'one',
      elements: [
        { id: 'title', type: 'text', role: 'title', x: 120, y: 90, w: 1680, h: 150, size: 64, bold: true, text: 'Klima i Danmark' },
        { id: 'mark', type: 'shape', shape: 'ellipse', x: 1440, y: 120, w: 300, h: 300 },
        { id: 'chart', type: 'chart', x: 120, y: 280, w: 1200, h: 720, title: 'Nedbør', data: { categories: ['Jan', 'Feb', 'Mar'], series: [{ name: 'mm', values: [60, 40, 45] }] } },
      ],
    },
  ],
});

// Runs after the bundle in the same script: mounts the preview at the top of
// the window and answers once the chart's picture is painted, or why not.
const MOUNT_AND_MEASURE = `
  const done = arguments[arguments.length - 1];
  const style = document.createElement('style');
  style.textContent = DECK_CSS;
  document.head.append(style);
  const room = document.createElement('div');
  room.style.cssText = 'position:fixed;left:0;top:0;width:962px;z-index:99999;background:#fff';
  document.body.append(room);
  deck.showDeck(room, ${JSON.stringify(DECK)});
  const started = Date.now();
  (function wait() {
    const chart = room.querySelector('[data-element-id="chart"]');
    const slide = room.querySelector('.deck-preview-slide');
    if (chart && chart.complete && slide && slide.clientWidth === 960) {
      const mark = room.querySelector('[data-element-id="mark"]').getBoundingClientRect();
      const answer = { chart: [chart.naturalWidth, chart.naturalHeight], slide: [slide.clientWidth, slide.clientHeight], mark: [mark.left, mark.width].map(Math.round) };
      // Painted by the second frame after decoding, for the screen picture.
      const painted = () => requestAnimationFrame(() => requestAnimationFrame(() => done(answer)));
      chart.decode().then(painted, painted);
    } else if (Date.now() - started > 30000) {
      done({ error: 'no chart picture: ' + (chart ? chart.complete : 'none') + ', slide ' + (slide ? slide.clientWidth : 'none') });
    } else setTimeout(wait, 20);
  })();`;

describe('deck preview in the window', () => {
  test('draws the slide at its room width with the chart picture decoded', async () => {
    const result = await shared.app.executeAsync(`${bundle}\n${MOUNT_AND_MEASURE}`);
    assert.equal(result.error, undefined);
    assert.deepEqual(result.slide, [960, 540]);
    assert.deepEqual(result.chart, [1200, 720]);
    // 1440 canvas px at half scale, behind the slide's 1 px border.
    assert.deepEqual(result.mark, [721, 150]);
    await shared.app.screenshot('deck-preview');
  });
});
