// Chart pictures in the desktop web view: the SVG loads from an object URL
// under the window's content policy, WebKit's canvas gives a PNG of the
// asked size (read from its IHDR bytes) and the chart is really in it. The
// chart modules are bundled from the sources and run as the script itself,
// since the window's policy allows no eval.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { bundleFixture } from '../browser/fixtures/bundle.mjs';
import { pngSize } from '../pngSize.mjs';

import { sharedApp } from './shared_app.mjs';

const shared = sharedApp();
let bundle = '';

before(async () => {
  ({ code: bundle } = await bundleFixture('charts.mjs', 'charts'));
});

// Runs after the bundle in the same script: draws a column chart at 1200 × 744,
// scale 1, white background, and reads back the pixel at the first bar's centre.
const DRAW_AND_SAMPLE = `
  const done = arguments[arguments.length - 1];
  const data = { categories: ['Jan', 'Feb'], series: [{ name: '<Salg> & "køb"', values: [3, 5] }] };
  const svg = charts.chartSvg('column', data, { width: 1200, height: 744, title: 'Året <1>', style: { bg: '#FFFFFF' } });
  const rect = new DOMParser().parseFromString(svg, 'image/svg+xml').querySelector('rect[rx="2"]');
  const [x, y, w, h] = ['x', 'y', 'width', 'height'].map((name) => Number(rect.getAttribute(name)));
  charts.chartPng(svg, 1200, 744, 1).then(async (png) => {
    const image = new Image();
    image.src = png;
    await image.decode();
    const canvas = document.createElement('canvas');
    [canvas.width, canvas.height] = [image.width, image.height];
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    done({ png, bar: Array.from(context.getImageData(Math.round(x + w / 2), Math.round(y + h / 2), 1, 1).data) });
  }, (error) => done({ error: String(error) }));`;

describe('chart pictures in the window', () => {
  test('a chart saved as a picture is a 1200 × 744 PNG with its bars drawn', async () => {
    const result = await shared.app.executeAsync(`${bundle}\n${DRAW_AND_SAMPLE}`);
    assert.equal(result.error, undefined);
    assert.deepEqual(pngSize(result.png), [1200, 744]);
    assert.deepEqual(result.bar, [0x1f, 0x88, 0xc7, 255]);
  });
});
