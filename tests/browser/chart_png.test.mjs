// Charts as PNG pictures in chromium, the only place with an SVG decoder and
// a canvas: the picture's size from its IHDR bytes at scale 1 and 2, that the
// chart is really drawn into it, and the Danish rejection of an SVG that
// cannot be read. The chart modules are bundled from the sources for a bare
// page, since the built preview exposes no module by name.
import assert from 'node:assert/strict';
import { before, it } from 'node:test';
import { bundleFixture } from './fixtures/bundle.mjs';
import { describeInBrowser } from './harness.mjs';
import { pngSize } from '../pngSize.mjs';

let bundle = '';

before(async () => {
  ({ code: bundle } = await bundleFixture('charts.mjs', 'charts'));
});

/** A bare page holding the chart modules as `window.charts`. */
async function chartPage(app) {
  const page = await app.newPage();
  await page.setContent('<!doctype html><meta charset="utf-8"><title>Diagram</title>');
  await page.addScriptTag({ content: bundle });
  return page;
}

const COLUMNS = { categories: ['Jan', 'Feb'], series: [{ name: 'Salg', values: [3, 5] }] };

describeInBrowser('chart pictures', (app) => {
  it('saves a chart as a 1200 × 744 picture at scale 1 and doubles it at scale 2', async () => {
    const page = await chartPage(app);
    const [once, twice] = await page.evaluate(async (data) => {
      const svg = window.charts.chartSvg('column', data, { width: 1200, height: 744, title: 'Salg', style: { bg: '#FFFFFF' } });
      return [await window.charts.chartPng(svg, 1200, 744, 1), await window.charts.chartPng(svg, 1200, 744)];
    }, COLUMNS);
    assert.deepEqual(pngSize(once), [1200, 744]);
    assert.deepEqual(pngSize(twice), [2400, 1488]);
  });

  it('draws the chart into the picture: a bar in the first series colour on the white background', async () => {
    const page = await chartPage(app);
    const [bar, corner] = await page.evaluate(async (data) => {
      const svg = window.charts.chartSvg('column', data, { width: 640, height: 384, style: { bg: '#FFFFFF' } });
      const rect = new DOMParser().parseFromString(svg, 'image/svg+xml').querySelector('rect[rx="2"]');
      const [x, y, w, h] = ['x', 'y', 'width', 'height'].map((name) => Number(rect.getAttribute(name)));
      const png = await window.charts.chartPng(svg, 640, 384, 2);
      const image = new Image();
      image.src = png;
      await image.decode();
      const canvas = document.createElement('canvas');
      [canvas.width, canvas.height] = [image.width, image.height];
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixel = (px, py) => Array.from(context.getImageData(px, py, 1, 1).data);
      return [pixel(Math.round((x + w / 2) * 2), Math.round((y + h / 2) * 2)), pixel(2, 2)];
    }, COLUMNS);
    assert.deepEqual(bar, [0x1f, 0x88, 0xc7, 255]);
    assert.deepEqual(corner, [255, 255, 255, 255]);
  });

  it('rasterises a chart of hostile cell texts', async () => {
    const page = await chartPage(app);
    const png = await page.evaluate(async () => {
      const data = { categories: ['<script>', 'a & b', '"x"\u0001'], series: [{ name: '</svg>', values: [1, 2, 3] }] };
      const svg = window.charts.chartSvg('pie', data, { width: 260, height: 160, title: '<b>&</b>' });
      return window.charts.chartPng(svg, 260, 160, 1);
    });
    assert.deepEqual(pngSize(png), [260, 160]);
  });

  it('rejects an SVG that cannot be read with a Danish reason', async () => {
    const page = await chartPage(app);
    const message = await page.evaluate(() => window.charts.chartPng('<svg><rect></svg>', 100, 100).then(() => 'drawn', (error) => error.message));
    assert.equal(message, 'Diagrammet kunne ikke tegnes som billede. Tegningen kunne ikke læses.');
  });
});
