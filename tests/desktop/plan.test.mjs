// The plan, the glossary and the archive in the real window, over the host's
// SQLite, as a student uses them: a study plan laid towards an assignment's
// due date and its blocks seen in the month grid; a term found in a note and
// saved; the archive listing the note's file under its subject; after a new
// start the plan's blocks are still in the grid.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { clickText, elementWithText } from './elements.mjs';
import { makeDataHome, startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { withData } from './seed.mjs';
import { waitUntilEqual } from '../poll.mjs';
import { RECORD_TOASTS, SHOWN_TOASTS } from '../shownToasts.mjs';

const BLOCKS = ['Forberedelse 1/3: Novelleanalyse', 'Forberedelse 2/3: Novelleanalyse', 'Forberedelse 3/3: Novelleanalyse'];
const BACKSPACE = '\uE003';

const shared = sharedDisplay();

const read = (app, script) => app.execute(`return ${script};`);
const bodyHas = (app, text) => read(app, `document.body.innerText.includes(${JSON.stringify(text)})`);
// Every toast shown since RECORD_TOASTS ran in the page, however briefly it stayed.
const toasts = (app) => read(app, SHOWN_TOASTS);

/** Waits for a toast holding `text`; a timeout names the toasts shown instead. */
async function toastShown(app, text) {
  try {
    await waitFor(async () => (await toasts(app)).some((shown) => shown.includes(text)), { what: text });
  } catch (error) {
    throw new Error(`${error.message}; toasts shown: ${JSON.stringify(await toasts(app))}`);
  }
}
const pageTitle = (app) => read(app, 'document.querySelector(".page-title")?.textContent ?? null');

/** An ISO date some days from today. */
function isoDaysAhead(days) {
  const date = new Date();
  date.setDate(date.getDate() + days);
  const pad = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

const gridTitles = (app) => read(app, '[...document.querySelectorAll(".month-grid .month-item-title")].map((el) => el.textContent)');

/**
 * The study blocks in this month's grid and the next one's (three weeks of
 * blocks may cross a month's end), then back to this month.
 */
async function studyBlocksInGrid(app) {
  await waitFor(() => read(app, '!!document.querySelector(".month-grid")'), { what: 'the month grid', timeout: 20000 });
  const thisMonth = await read(app, 'document.querySelector(".month-grid").getAttribute("aria-label")');
  const blocks = (titles) => titles.filter((title) => title.startsWith('Forberedelse'));
  const here = blocks(await gridTitles(app));
  await clickText(app, 'button', 'Næste måned');
  await waitFor(async () => (await read(app, 'document.querySelector(".month-grid")?.getAttribute("aria-label")')) !== thisMonth, {
    what: 'the next month',
  });
  const next = blocks(await gridTitles(app));
  await clickText(app, 'button', 'Forrige måned');
  await waitFor(async () => (await read(app, 'document.querySelector(".month-grid")?.getAttribute("aria-label")')) === thisMonth, {
    what: 'this month again',
  });
  return [...here, ...next].sort();
}

test('a study plan laid, a term saved and the archive opened; the plan is there after a new start', async () => {
  const dataHome = await makeDataHome();
  const first = await startApp(shared.display, { dataHome });
  let second;
  try {
    await withData(
      first,
      `const education = await data.createEducation('STX');
      const year = await data.createYear(education, '1.G');
      await data.setActiveYear(year);
      const subject = await data.createSubject(year, 'Dansk', 'sky', 'book');
      await data.createAssignment({ subjectId: subject, title: 'Novelleanalyse', dueDate: ${JSON.stringify(isoDaysAhead(21))} });
      const note = await data.createNote(subject, null, 'note', 'Lyrik');
      await data.saveNoteContent(note, '', 'Metafor: et billedligt udtryk');
      await data.addAttachment('note', note, new File(['%PDF-1.4\\n%%EOF\\n'], 'Digte.pdf', { type: 'application/pdf' }));`,
    );

    // The plan: a study plan of three blocks towards the due date.
    await waitFor(() => read(first, 'document.querySelector(".sidebar")?.innerText.includes("Dansk")'), { what: 'the subject in the sidebar' });
    await clickText(first, '.sidebar .nav-label', 'Plan');
    await waitFor(async () => (await pageTitle(first)) === 'Plan', { what: 'the plan page' });
    await clickText(first, 'button', 'Lav studieplan');
    await waitFor(
      () => read(first, '[...document.querySelectorAll("[role=dialog] select option:checked")].some((o) => o.textContent.startsWith("Aflevering: Novelleanalyse"))'),
      { what: 'the assignment chosen in the dialog' },
    );
    const count = await elementWithText(first, '[role=dialog] input[inputmode="numeric"], [role=dialog] input[type="number"]', null);
    await first.session.sendKeys(count, `${BACKSPACE}${BACKSPACE}3`);
    await waitFor(() => read(first, 'document.querySelectorAll(".study-plan-preview li").length === 3'), { what: 'three blocks in the preview' });
    await first.execute(RECORD_TOASTS);
    await clickText(first, '[role=dialog] button[type="submit"]', 'Læg 3 blokke i kalenderen');
    await toastShown(first, 'Studieplanen er lagt i kalenderen');
    await waitFor(async () => !(await read(first, '!!document.querySelector("[role=dialog]")')), { what: 'the dialog to close' });
    await waitUntilEqual(() => studyBlocksInGrid(first), BLOCKS, 'the blocks in the grid', 10000);
    console.log(`screenshot: ${await first.screenshot('plan-page')}`);

    // The glossary: the term in the note found, opened and saved.
    await clickText(first, '.sidebar .nav-label', 'Fagordbog');
    await waitFor(() => bodyHas(first, '1 fundet i dine noter'), { what: 'the found term', timeout: 20000 });
    await clickText(first, '.glossary-card.is-found .glossary-card-name', 'Metafor');
    await waitFor(() => read(first, '!!document.querySelector("[role=dialog]")?.textContent.includes("Lyrik")'), { what: 'the term dialog' });
    await clickText(first, '[role=dialog] button', 'Gem');
    await toastShown(first, 'Begrebet er gemt i fagordbogen');
    const cards = (css) => `[...document.querySelectorAll(${JSON.stringify(css)})].map((c) => c.textContent)`;
    await waitUntilEqual(() => read(first, cards('.glossary-card:not(.is-found) .glossary-card-name')), ['Metafor'], 'the saved term');
    assert.deepEqual(await read(first, cards('.glossary-card.is-found')), [], 'nothing found is left to save');
    console.log(`screenshot: ${await first.screenshot('plan-glossary')}`);

    // The archive opens on its files: the note's file under its subject, from the host's storage.
    await clickText(first, '.sidebar .nav-label', 'Arkiv');
    await waitFor(async () => (await pageTitle(first)) === 'Arkiv', { what: 'the archive page' });
    assert.equal(await read(first, 'document.querySelector(".archive-tab.is-active")?.textContent'), 'Filer');
    await waitUntilEqual(
      () => read(first, '[...document.querySelectorAll(".archive-file .row-title")].map((title) => title.textContent)'),
      ['Digte.pdf'],
      'the files in the archive',
    );

    await first.stop();
    second = await startApp(shared.display, { dataHome });
    await waitFor(() => read(second, 'document.querySelector(".sidebar")?.innerText.includes("Plan")'), { what: 'the sidebar after the restart' });
    await clickText(second, '.sidebar .nav-label', 'Plan');
    await waitFor(async () => (await pageTitle(second)) === 'Plan', { what: 'the plan page after the restart' });
    await waitUntilEqual(() => studyBlocksInGrid(second), BLOCKS, 'the blocks read back', 20000);
  } finally {
    // Both runs share the data folder, and a stop waits for every app on it: the running one stops.
    await (second ?? first).stop({ removeData: true });
  }
});
