// Presenter mode in chromium, where layout and the Fullscreen API are real:
// started from a click it takes the page full screen and covers everything,
// a menu and a toast included; the cue-card view keeps its right column at
// least 320 px wide in a narrow window; Escape leaves full screen; photos
// fill their boxes as they move from the next slide to the current one. The
// presenter is bundled from the sources for a bare page.
import assert from 'node:assert/strict';
import { before, it } from 'node:test';
import { bundleFixture } from './fixtures/bundle.mjs';
import { describeInBrowser } from './harness.mjs';

let bundle = '';

before(async () => {
  bundle = await bundleFixture('presenter.mjs', 'presenter');
});

const DECK = JSON.stringify({
  v: 1,
  slides: [1, 2, 3].map((n) => ({ id: `s${n}`, elements: [{ id: `t${n}`, type: 'text', role: 'title', text: `Punkt ${n}` }] })),
});
const CARDS = [{ id: 'c1', slide_id: 's1', content: 'Et langt kort '.repeat(40) }];

/**
 * A bare page with a menu and a toast at the app's own layers, and a button
 * that starts presenting (a click, as full screen needs).
 */
async function presenterPage(app, viewport, options, deck = DECK) {
  const page = await app.newPage({ viewport });
  await page.setContent(`<!doctype html><meta charset="utf-8"><title>Præsentation</title>
    <style>body{margin:0}*,*::before,*::after{box-sizing:border-box}</style>
    <button id="start" style="position:fixed;left:0;top:0">Start</button>
    <div id="menu" style="position:fixed;z-index:70;left:100px;top:100px;width:200px;height:200px;background:red"></div>
    <div id="toast" style="position:fixed;z-index:60;left:40%;bottom:20px;width:200px;height:40px;background:red"></div>
    <div id="room"></div>`);
  await page.addStyleTag({ content: bundle.css });
  await page.addScriptTag({ content: bundle.code });
  await page.evaluate(
    ([json, cards, options]) =>
      document.getElementById('start').addEventListener('click', () => {
        window.closes = window.presenter.present(document.getElementById('room'), json, cards, options);
      }),
    [deck, CARDS, options],
  );
  await page.click('#start');
  await page.getByRole('dialog', { name: 'Præsentation' }).waitFor();
  return page;
}

describeInBrowser('presenter mode', (app) => {
  it('goes full screen over everything and leaves it on Escape', async () => {
    const page = await presenterPage(app, { width: 1280, height: 800 }, {});
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    const topmost = await page.evaluate(() =>
      ['#menu', '#toast'].map((css) => {
        const box = document.querySelector(css).getBoundingClientRect();
        return document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2).closest('.presenter') !== null;
      }),
    );
    assert.deepEqual(topmost, [true, true]);
    await page.keyboard.press('ArrowRight');
    await page.getByText('2 / 3').waitFor();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.fullscreenElement === null && window.closes.length === 1);
    assert.deepEqual(await page.evaluate(() => window.closes), [1]);
  });

  it('keeps the cue cards at least 320 px wide in a narrow window, with the slide beside them', async () => {
    const page = await presenterPage(app, { width: 700, height: 500 }, { withCards: true });
    const [slide, side] = await page.evaluate(() =>
      ['.presenter-current .slide-view', '.presenter-side'].map((css) => {
        const box = document.querySelector(css).getBoundingClientRect();
        return { left: Math.round(box.left), right: Math.round(box.right), width: Math.round(box.width) };
      }),
    );
    assert.ok(side.width >= 320, `the cue cards are ${side.width} px wide`);
    assert.ok(slide.right <= side.left - 24, `the slide (${slide.left}–${slide.right}) overlaps the cards from ${side.left}`);
    // The long card scrolls in its own column; the page does not.
    assert.deepEqual(
      await page.evaluate(() => {
        const notes = document.querySelector('.presenter-notes');
        return [notes.scrollHeight > notes.clientHeight, document.querySelector('.presenter').scrollHeight <= innerHeight];
      }),
      [true, true],
    );
  });

  it('shows each photo in its box, also once it has moved from the next slide to the current one', async () => {
    // Slides 2 and 3 each hold a 400 × 300 photo in a box of 800 × 600 canvas px at (1000, 280).
    const photoDeck = JSON.stringify({
      v: 1,
      slides: [1, 2, 3].map((n) => ({
        id: `s${n}`,
        elements: n === 1 ? [] : [{ id: `p${n}`, type: 'image', attachment: `a${n}`, fit: 'cover', x: 1000, y: 280, w: 800, h: 600 }],
      })),
    });
    const page0 = await app.newPage();
    const photo = await page0.evaluate(() => {
      const canvas = Object.assign(document.createElement('canvas'), { width: 400, height: 300 });
      const context = canvas.getContext('2d');
      context.fillStyle = '#c03030';
      context.fillRect(0, 0, 400, 300);
      return canvas.toDataURL('image/png');
    });
    await page0.close();
    const page = await presenterPage(app, { width: 1280, height: 800 }, { withCards: true, images: { a2: photo, a3: photo } }, photoDeck);
    /** Each shown photo: in which slide, its box relative to that slide's, and whether it has its pixels. */
    const photos = () =>
      page.evaluate(() =>
        [...document.querySelectorAll('.presenter .slide-view')].flatMap((slide) => {
          const outer = slide.getBoundingClientRect();
          return [...slide.querySelectorAll('img')].map((img) => {
            const box = img.getBoundingClientRect();
            const scale = outer.width / 1920;
            return {
              next: slide.classList.contains('presenter-next-slide'),
              box: [box.left - outer.left, box.top - outer.top, box.width, box.height].map((value) => Math.round(value / scale)),
              loaded: img.complete && img.naturalWidth === 400,
            };
          });
        }),
      );
    await page.waitForFunction(() => document.querySelector('.presenter-next-slide img')?.complete === true);
    assert.deepEqual(await photos(), [{ next: true, box: [1000, 280, 800, 600], loaded: true }]);
    await page.keyboard.press('ArrowRight');
    await page.getByText('2 / 3').waitFor();
    await page.waitForFunction(() => [...document.querySelectorAll('.presenter img')].every((img) => img.complete));
    assert.deepEqual(await photos(), [
      { next: false, box: [1000, 280, 800, 600], loaded: true },
      { next: true, box: [1000, 280, 800, 600], loaded: true },
    ]);
  });
});
