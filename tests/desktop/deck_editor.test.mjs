// The presentation editor in the real window, driven by the X mouse and
// keyboard: a text box is added, typed into and dragged (a screen picture
// before and after), a chart is copied from a sheet, and after a new start
// the slide is as it was left.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { focusAppWindow, makeDataHome, quitWithCtrlQ, startApp, waitFor, waitForCloseGuard, xdotool } from './harness.mjs';
import { pressButton } from './elements.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';

const shared = sharedDisplay();

const SHEET = JSON.stringify({
  rows: [['', 'Nedbør'], ['Jan', '60'], ['Feb', '40'], ['Mar', '=B3+5']],
  charts: [{ id: 'c1', range: 'A1:B4', title: 'Nedbør i mm', type: 'column' }],
});

function seed(app) {
  return withData(app, `
    const education = await data.createEducation('Gymnasiet');
    const year = await data.createYear(education, '1.g');
    const subject = await data.createSubject(year, 'Geografi', 'mint', 'book');
    const sheet = await data.createNote(subject, null, 'sheet', 'Målinger');
    await data.saveNoteContent(sheet, args[0], '');
    return data.createNote(subject, null, 'presentation', 'Klima');`, SHEET);
}

async function openDeck(app, id) {
  await app.execute(`location.hash = '#/notes/${id}';`);
  await waitFor(() => app.execute('return !!document.querySelector("[data-testid=deck-canvas] .slide-view");'), { what: 'the slide canvas' });
}

/** The screen point of an element's box, at fractions of its width and height. */
async function screenPoint(app, selector, fx = 0.5, fy = 0.5) {
  const rect = await app.windowRect();
  const at = await app.execute(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
    return [box.left + box.width * arguments[1], box.top + box.height * arguments[2]];`,
    selector, fx, fy,
  );
  return [Math.round(rect.x + at[0]), Math.round(rect.y + at[1])];
}

const field = (app, name) => app.execute(`return document.querySelector('input[aria-label="${name}"]')?.value ?? null;`);

test('a text box typed into and dragged, and a chart from a sheet, are there after a new start', async () => {
  const dataHome = await makeDataHome();
  const first = await startApp(shared.display, { dataHome });
  let deckId;
  try {
    deckId = await seed(first);
    await openDeck(first, deckId);
    await waitForCloseGuard(first);
    await focusAppWindow(shared.display);

    await pressButton(first, 'Tekstfelt');
    await waitFor(async () => (await field(first, 'X')) === '560', { what: 'the new text box selected' });
    const newId = await first.execute('return [...document.querySelectorAll(".deck-hit")].at(-1).dataset.hitId;');
    const [tx, ty] = await screenPoint(first, `.deck-hit[data-hit-id="${newId}"]`);
    await xdotool(shared.display, ['mousemove', String(tx), String(ty), 'click', '--repeat', '2', '--delay', '80', '1']);
    await waitFor(() => first.execute('return document.activeElement?.getAttribute("aria-label") === "Tekst på slide";'), { what: 'the text overlay' });
    await xdotool(shared.display, ['type', '--delay', '30', 'Havet stiger']);
    await xdotool(shared.display, ['key', 'Escape']);
    await waitFor(() => first.execute('return !document.querySelector(".deck-text-overlay");'), { what: 'the overlay to close' });
    await first.screenshot('deck-editor-before-drag');

    // Drag it well away from the middle, in steps as a hand would.
    const scale = await first.execute('return document.querySelector("[data-testid=deck-canvas] .slide-view").clientWidth / 1920;');
    await xdotool(shared.display, ['mousemove', String(tx), String(ty), 'mousedown', '1']);
    for (let step = 1; step <= 10; step++) {
      await xdotool(shared.display, ['mousemove', String(Math.round(tx - 40 * step * scale)), String(Math.round(ty + 30 * step * scale))]);
    }
    await xdotool(shared.display, ['mouseup', '1']);
    await waitFor(async () => Math.abs(Number(await field(first, 'X')) - 160) <= 3, { what: 'the dragged box' });
    const y = Number(await field(first, 'Y'));
    assert.ok(Math.abs(y - 720) <= 3, `y ${y}`);
    await first.screenshot('deck-editor-after-drag');

    await pressButton(first, 'Diagram');
    await waitFor(() => first.execute('return !!document.querySelector(".deck-chart-choice");'), { what: 'the sheet chart in the picker' });
    assert.equal(await first.execute('return document.querySelector(".deck-chart-choice").textContent;'), 'Nedbør i mm · A1:B4');
    await first.execute('document.querySelector(".deck-chart-choice").click();');
    await waitFor(() => first.execute('return !!document.querySelector("[data-testid=deck-canvas] img.slide-element")?.complete;'), { what: 'the chart on the slide' });
    await quitWithCtrlQ(shared.display, first);
  } finally {
    await first.stop();
  }

  const second = await startApp(shared.display, { dataHome });
  try {
    await openDeck(second, deckId);
    const slide = await second.execute(`
      const texts = [...document.querySelectorAll('[data-testid=deck-canvas] .slide-text')].map((t) => t.textContent.trim());
      const chart = document.querySelector('[data-testid=deck-canvas] img.slide-element');
      return { texts, chart: chart?.alt ?? null, slides: document.querySelectorAll('ol[aria-label=Slides] > li').length };`);
    assert.deepEqual(slide, { texts: ['', '', 'Havet stiger'], chart: 'Nedbør i mm', slides: 1 });
    const stored = await withData(second, 'return (await data.getNote(args[0])).content_json;', deckId);
    const elements = JSON.parse(stored).slides[0].elements;
    const text = elements.find((e) => e.text === 'Havet stiger');
    assert.ok(Math.abs(text.x - 160) <= 3 && Math.abs(text.y - 720) <= 3, JSON.stringify(text));
    const chart = elements.find((e) => e.type === 'chart');
    assert.deepEqual(chart.data, { categories: ['Jan', 'Feb', 'Mar'], series: [{ name: 'Nedbør', values: [60, 40, 45] }] });
    assert.deepEqual(chart.source.range, 'A1:B4');
  } finally {
    await second.stop({ removeData: true });
  }
});
