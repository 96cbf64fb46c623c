// Presenter mode in chromium, where layout and the Fullscreen API are real:
// started from a click it takes the page full screen and covers everything,
// a menu and a toast included; the cue-card view keeps its right column at
// least 320 px wide in a narrow window; Escape leaves full screen. The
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
async function presenterPage(app, viewport, options) {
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
    [DECK, CARDS, options],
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
});
