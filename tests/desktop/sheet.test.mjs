// The sheet editor in the real window: a formula typed into a sheet note is
// computed, and the note shows the same cells when the program starts again;
// a block copied with Ctrl+C and pasted with Ctrl+V has its formulas moved,
// so our own clipboard type goes through this web view; a chart made from a
// selection is drawn on the screen, and the portrait view numbers its pages;
// a chart saved as a picture is a PNG another program reads at 1200 × 744.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';

import { focusAppWindow, makeDataHome, quitWithCtrlQ, startApp, waitFor, waitForCloseGuard, xdotool } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { seedNote, withData } from './seed.mjs';
import { toastHolding } from './toasts.mjs';
import { RECORD_TOASTS } from '../shownToasts.mjs';

const shared = sharedDisplay('tavrun-sheet-');

function makeSheet(app) {
  return seedNote(app, 'sheet', 'Målinger');
}

async function openSheet(app, id) {
  await app.execute(`location.hash = '#/notes/${id}';`);
  await waitFor(() => app.execute('return document.querySelector("[data-cell=\\"A1\\"]") !== null;'), { what: 'the grid' });
}

const shown = (app, name) => app.execute(`return document.querySelector('[data-cell="${name}"]')?.textContent ?? null;`);

test('=2,5*4 typed into a sheet shows 10, and the cell is there after a new start', async () => {
  const dataHome = await makeDataHome();
  const first = await startApp(shared.display, { dataHome });
  let noteId;
  try {
    noteId = await makeSheet(first);
    assert.equal(typeof noteId, 'string', JSON.stringify(noteId));
    await openSheet(first, noteId);
    await waitForCloseGuard(first);
    await focusAppWindow(shared.display);
    await first.execute('document.querySelector("textarea[aria-label=\\"Regneark\\"]").focus();');
    await xdotool(shared.display, ['type', '--delay', '40', '=2,5*4']);
    await xdotool(shared.display, ['key', 'Return']);
    await waitFor(async () => (await shown(first, 'A1')) === '10', { what: 'the computed value' });
    await quitWithCtrlQ(shared.display, first);
  } finally {
    await first.stop();
  }

  const second = await startApp(shared.display, { dataHome });
  try {
    await openSheet(second, noteId);
    await waitFor(async () => (await shown(second, 'A1')) === '10', { what: 'the saved cell' });
    assert.equal(await second.execute('return document.querySelector(\'[data-cell="A1"]\').title;'), '=2,5*4');
  } finally {
    await second.stop({ removeData: true });
  }
});

test('a block copied with Ctrl+C and pasted with Ctrl+V elsewhere has its formulas moved', async () => {
  const dataHome = await makeDataHome();
  const app = await startApp(shared.display, { dataHome });
  try {
    const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasiet');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Matematik', 'mint', 'book');
      const id = await data.createNote(subject, null, 'sheet', 'Tabel');
      await data.saveNoteContent(id, JSON.stringify({ rows: [['3', '=A1*2'], ['4', '5']] }), '');
      return id;`);
    await openSheet(app, noteId);
    await waitFor(async () => (await shown(app, 'B1')) === '6', { what: 'the stored sheet' });
    await focusAppWindow(shared.display);
    await app.execute('document.querySelector("textarea[aria-label=\\"Regneark\\"]").focus();');
    await xdotool(shared.display, ['key', 'shift+Right', 'shift+Down', 'ctrl+c']);
    // The arrows move from the focus, B2, and collapse the selection: C3.
    await xdotool(shared.display, ['key', 'Down', 'Right', 'ctrl+v']);
    await waitFor(async () => (await shown(app, 'D3')) === '6', { what: 'the pasted formula' });
    assert.equal(await app.execute('return document.querySelector(\'[data-cell="D3"]\').title;'), '=C3*2');
    assert.equal(await app.execute('return document.querySelector(\'[aria-label="Markering"]\').textContent;'), 'C3:D4');
  } finally {
    await app.stop({ removeData: true });
  }
});

/** How many pixels of the screenshot have exactly `colour`. */
async function pixelsOf(file, colour) {
  const { stdout } = await promisify(execFile)('convert', [
    file, '-fill', 'black', '+opaque', colour, '-fill', 'white', '-opaque', colour, '-format', '%[fx:mean*w*h]', 'info:',
  ]);
  return Math.round(Number(stdout));
}

test('a chart made from a selection is drawn in the window; the portrait view shows "Side 1 af 2"', async () => {
  const dataHome = await makeDataHome();
  const app = await startApp(shared.display, { dataHome });
  try {
    const rows = [['Måned', 'Salg', 'Note'], ['Jan', '3', ''], ['Feb', '5', ''], ['Mar', '4', '']];
    const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasiet');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Matematik', 'mint', 'book');
      const id = await data.createNote(subject, null, 'sheet', 'Salg');
      await data.saveNoteContent(id, ${JSON.stringify(JSON.stringify({ rows, widths: { 0: 300, 1: 300, 2: 300 } }))}, '');
      return id;`);
    await openSheet(app, noteId);
    await waitFor(async () => (await shown(app, 'B3')) === '5', { what: 'the stored sheet' });
    await focusAppWindow(shared.display);
    await app.execute('document.querySelector("textarea[aria-label=\\"Regneark\\"]").focus();');
    await xdotool(shared.display, ['key', 'shift+Down', 'shift+Down', 'shift+Down', 'shift+Right']);
    await waitFor(async () => (await app.execute('return document.querySelector(\'[aria-label="Markering"]\').textContent;')) === 'A1:B4', {
      what: 'the selection',
    });
    const before = await app.screenshot('sheet-before-chart');
    await app.execute('document.querySelector(\'button[title="Lav et diagram af de markerede celler"]\').click();');
    await waitFor(
      () =>
        app.execute(`const image = document.querySelector('.sheet-chart-card img');
          return !!image && image.complete && image.naturalWidth > 0;`),
      { what: 'the chart picture decoded by the web view' },
    );
    await waitFor(
      () =>
        app.execute(`const card = document.querySelector('.sheet-chart-card');
          card.scrollIntoView({ block: 'start', behavior: 'instant' });
          const box = card.getBoundingClientRect();
          return box.top >= 0 && box.top < 80;`),
      { what: 'the chart in view' },
    );
    // The first series' colour: the three bars, drawn where nothing was that colour before.
    const earlier = await pixelsOf(before, '#1F88C7');
    let bars = 0;
    await waitFor(
      async () => {
        bars = (await pixelsOf(await app.screenshot('sheet-chart'), '#1F88C7')) - earlier;
        return bars > 1000;
      },
      { what: 'the bars on the screen' },
    ).catch((error) => assert.fail(`${error.message}: ${bars} more pixels in the bar colour`));

    await app.execute(`const list = document.querySelector('select[aria-label="Visning"]');
      list.value = 'portrait';
      list.dispatchEvent(new Event('change', { bubbles: true }));`);
    await waitFor(
      async () =>
        JSON.stringify(await app.execute('return [...document.querySelectorAll(".sheet-page-number")].map((e) => e.textContent);')) ===
        JSON.stringify(['Side 1 af 2', 'Side 2 af 2']),
      { what: 'the numbered pages' },
    );
    assert.equal(await app.execute('return localStorage.getItem("tavrun.sheetView");'), 'portrait');
    await app.executeAsync(`const done = arguments[arguments.length - 1];
      document.querySelector('.sheet-pages').scrollIntoView({ block: 'start', behavior: 'instant' });
      requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
    await app.screenshot('sheet-portrait');
  } finally {
    await app.stop({ removeData: true });
  }
});

test('"Gem som billede (PNG)" saves the chart where the dialog answered, a 1200 × 744 PNG', async () => {
  const chosen = path.join(shared.scratch, 'Diagram');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  try {
    const content = { rows: [['Måned', 'Salg'], ['Jan', '3'], ['Feb', '5']], charts: [{ id: 'k', range: 'A1:B3', title: 'Salg', type: 'column' }] };
    const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasiet');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Matematik', 'mint', 'book');
      const id = await data.createNote(subject, null, 'sheet', 'Salg');
      await data.saveNoteContent(id, ${JSON.stringify(JSON.stringify(content))}, '');
      return id;`);
    await openSheet(app, noteId);
    await app.execute(RECORD_TOASTS);
    await waitFor(
      () =>
        app.execute(`const button = [...document.querySelectorAll('.sheet-chart-card button')].find((b) => b.textContent === 'Gem som billede (PNG)');
          button?.click();
          return !!button;`),
      { what: 'the chart card' },
    );
    const toast = await toastHolding(app, ['Diagram gemt som billede', 'Kunne ikke'], { what: 'the saved toast', timeout: 20000 });
    assert.equal(toast, `Diagram gemt som billede i ${chosen}.png`);
    const { stdout } = await promisify(execFile)('identify', ['-format', '%m %w %h', `${chosen}.png`]);
    assert.equal(stdout, 'PNG 1200 744');
  } finally {
    await app.stop({ removeData: true });
  }
});
