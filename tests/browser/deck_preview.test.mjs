// The deck preview in chromium, where layout is real: the slides follow the
// width of their room as it changes, elements sit at their scaled boxes, a
// long text wraps inside its box and is cut at its bottom, and a chart's
// picture decodes. The preview is bundled from the sources for a bare page.
import assert from 'node:assert/strict';
import { before, it } from 'node:test';
import { bundleFixture } from './fixtures/bundle.mjs';
import { describeInBrowser } from './harness.mjs';

let bundle = '';

before(async () => {
  bundle = await bundleFixture('deck.mjs', 'deck');
});

const DECK = JSON.stringify({
  v: 1,
  theme: 'dark',
  slides: [
    {
      id: 'one',
      elements: [
        { id: 'mark', type: 'shape', x: 960, y: 540, w: 480, h: 270, fill: '#FF0000' },
        { id: 'long', type: 'text', x: 0, y: 0, w: 400, h: 150, size: 50, text: 'ord '.repeat(200) },
        { id: 'chart', type: 'chart', x: 0, y: 600, w: 800, h: 450, title: 'Salg', data: { categories: ['Jan', 'Feb'], series: [{ name: 'S', values: [2, 5] }] } },
      ],
    },
    { id: 'two', elements: [] },
  ],
});

/** A bare page with the app's box sizing and line colour, the preview of DECK mounted in a room `width` px wide. */
async function previewPage(app, width) {
  const page = await app.newPage();
  await page.setContent(`<!doctype html><meta charset="utf-8"><title>Slides</title><style>:root{--line:236 226 214}body{margin:0}*,*::before,*::after{box-sizing:border-box}</style><div id="room" style="width:${width}px"></div>`);
  await page.addStyleTag({ content: bundle.css });
  await page.addScriptTag({ content: bundle.code });
  await page.evaluate((json) => window.deck.showDeck(document.getElementById('room'), json), DECK);
  return page;
}

const slideWidths = (page) =>
  page.evaluate(() => [...document.querySelectorAll('.deck-preview-slide')].map((slide) => [slide.clientWidth, slide.clientHeight]));

describeInBrowser('deck preview', (app) => {
  it('draws the slides as wide as their room, and follows it when it changes', async () => {
    const page = await previewPage(app, 642);
    await page.waitForFunction(() => document.querySelector('.deck-preview-slide')?.clientWidth === 640);
    assert.deepEqual(await slideWidths(page), [[640, 360], [640, 360]]);
    await page.evaluate(() => {
      document.getElementById('room').style.width = '322px';
    });
    await page.waitForFunction(() => document.querySelector('.deck-preview-slide')?.clientWidth === 320);
    assert.deepEqual(await slideWidths(page), [[320, 180], [320, 180]]);
  });

  it('puts elements at their scaled boxes, cuts long text at its box, and decodes the chart', async () => {
    const page = await previewPage(app, 962);
    await page.waitForFunction(() => document.querySelector('.deck-preview-slide')?.clientWidth === 960);
    await page.waitForFunction(() => document.querySelector('[data-element-id="chart"]')?.complete);
    const found = await page.evaluate(() => {
      const shown = document.querySelector('.deck-preview-slide');
      const slide = shown.getBoundingClientRect();
      const box = (id) => {
        const rect = document.querySelector(`[data-element-id="${id}"]`).getBoundingClientRect();
        return [rect.left - slide.left - shown.clientLeft, rect.top - slide.top - shown.clientTop, rect.width, rect.height].map(Math.round);
      };
      const long = document.querySelector('[data-element-id="long"]');
      const chart = document.querySelector('[data-element-id="chart"]');
      return {
        mark: box('mark'),
        long: box('long'),
        overflows: long.scrollHeight > long.clientHeight && long.scrollWidth === long.clientWidth,
        chart: [chart.naturalWidth, chart.naturalHeight],
      };
    });
    assert.deepEqual(found.mark, [480, 270, 240, 135]);
    assert.deepEqual(found.long, [0, 0, 200, 75]);
    assert.equal(found.overflows, true);
    assert.deepEqual(found.chart, [800, 450]);
  });
});
