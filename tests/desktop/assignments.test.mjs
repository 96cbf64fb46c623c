// An assignment in the real window, over the host's SQLite, as a student
// starts and writes one: the list opened for a subject, the form with a
// structure and a due date, the editor page with the structure's headings, a
// source made in "Kilder" and cited in the text, the title changed and Ctrl+Q
// at once; after a new start the list holds the assignment under its new
// title and the text holds what was typed, citation included.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { focusAppWindow, makeDataHome, quitWithCtrlQ, removeDataHome, sleep, startApp, waitFor, waitForCloseGuard, xdotool } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { clickText, elementWithText } from './elements.mjs';
import { withData } from './seed.mjs';
import { waitUntilEqual } from '../poll.mjs';

const SYNOPSIS = ['Problemformulering', 'Redegørelse', 'Analyse', 'Diskussion', 'Konklusion', 'Litteraturliste'];
const TITLE = 'Musikkens historie i barokken';
const WRITTEN = 'Musikken ændrede sig meget i barokken (Hansen & Larsen, 2020) og fik nye former.';

const shared = sharedDisplay();

async function typeInto(app, css, text) {
  await app.session.sendKeys(await elementWithText(app, css), text);
}

const hash = (app) => app.execute('return location.hash;');
const read = (app, script) => app.execute(`return ${script};`);
const editorParagraph = (app) => read(app, 'document.querySelector(".ProseMirror p")?.textContent ?? null');
/** Whether the date input matching `css` shows its whole text, measured in the window's own fonts. */
const dateShownWhole = (app, css) =>
  read(app, `(() => { const input = document.querySelector(${JSON.stringify(css)}); return input.scrollWidth <= input.clientWidth; })()`);
const keys = (args) => xdotool(shared.display, args);

/** A date some days from today, as the student writes it and as the page says it. */
function daysAhead(days) {
  const date = new Date();
  date.setDate(date.getDate() + days);
  const pad = (n) => String(n).padStart(2, '0');
  return `${pad(date.getDate())}.${pad(date.getMonth() + 1)}.${date.getFullYear()}`;
}

test('an assignment started, written and cited, then quit with Ctrl+Q, is there after a new start', async (t) => {
  const dataHome = await makeDataHome();
  t.after(() => removeDataHome(dataHome));
  const due = daysAhead(3);
  const first = await startApp(shared.display, { dataHome });
  let assignmentHash;
  try {
    const subjectId = await withData(
      first,
      `const education = await data.createEducation('STX');
      const year = await data.createYear(education, '1.G');
      await data.setActiveYear(year);
      const subject = await data.createSubject(year, 'Dansk', 'mint', 'book');
      const note = await data.createNote(subject, null, 'note', 'Barokkens musik');
      await data.saveNoteContent(note, '{}', 'I barokken fik musikken nye former: operaen og koncerten.');
      return subject;`,
    );

    // The list, narrowed to the subject from its side card.
    await waitFor(() => read(first, 'document.querySelector(".sidebar")?.innerText.includes("Dansk")'), { what: 'the subject in the sidebar' });
    await clickText(first, '.sidebar .nav-label', 'Opgaver');
    await clickText(first, '.assignments-side .side-entry-name', 'Dansk');
    await waitFor(async () => (await hash(first)) === `#/assignments?subject=${subjectId}`, { what: 'the subject in the query' });
    await waitFor(async () => (await read(first, 'document.querySelector(".page-title")?.textContent')) === 'Opgaver i Dansk', {
      what: 'the subject title',
    });
    await waitFor(() => read(first, 'document.body.innerText.includes("Ingen aktive opgaver i Dansk")'), { what: 'the empty list' });
    await clickText(first, '.page-header button', 'Start opgave');

    // The form starts at the subject, with the title in focus.
    await waitFor(async () => (await hash(first)) === `#/assignments/new?subject=${subjectId}`, { what: 'the form' });
    await waitFor(() => read(first, 'document.activeElement?.placeholder === "Fx Musikkens historie"'), { what: 'the title in focus' });
    assert.deepEqual(
      await read(first, '[...document.querySelectorAll(".place-row select")].map((s) => s.selectedOptions[0]?.textContent)'),
      ['STX', '1.G', 'Dansk'],
    );
    await typeInto(first, 'input[placeholder="Fx Musikkens historie"]', 'Musikkens historie');
    await clickText(first, '.structure-select option', 'Synopsis');
    await waitFor(
      () => read(first, 'document.body.innerText.includes("Problemformulering, redegørelse, analyse, diskussion og konklusion.")'),
      { what: "the structure's hint" },
    );
    await typeInto(first, '.new-assignment-form input[aria-label="Afleveringsdato"]', due);
    assert.equal(await dateShownWhole(first, '.new-assignment-form input[aria-label="Afleveringsdato"]'), true, 'the whole due date in the form');
    await first.screenshot('assignments-new-form');
    await clickText(first, '.new-assignment-form button[type="submit"]', 'Start opgave');

    // The assignment page with the structure's headings and the due date.
    await waitFor(async () => /^#\/assignments\/[0-9a-f-]{36}$/.test(await hash(first)), { what: 'the assignment page' });
    assignmentHash = await hash(first);
    await waitUntilEqual(() => read(first, '[...document.querySelectorAll(".ProseMirror h2")].map((h) => h.textContent)'), SYNOPSIS, 'the headings', 15000);
    assert.equal(await read(first, 'document.querySelector(".assignment-title-input").value'), 'Musikkens historie');
    assert.equal(await read(first, 'document.querySelector(".assignment-line input[aria-label=\'Afleveringsdato\']").value'), due);
    assert.equal(await read(first, 'document.querySelector(".assignment-line .due-pill")?.textContent'), 'Om 3 dage');
    assert.equal(await dateShownWhole(first, '.assignment-line input[aria-label="Afleveringsdato"]'), true, 'the whole due date on the page');

    // A book made in "Kilder", not yet cited.
    await clickText(first, '[role="tab"]', 'Kilder');
    await waitFor(() => read(first, 'document.body.innerText.includes("Ingen kilder endnu.")'), { what: 'no sources yet' });
    await clickText(first, '.sources-buttons button', 'Ny kilde');
    await clickText(first, '.source-form select option', 'Bog');
    await typeInto(first, '.source-form input[placeholder="Titlen på bogen, artiklen eller siden"]', 'Dansk grammatik');
    await typeInto(first, '.source-form input[placeholder="Hansen, Jens; Larsen, Mette"]', 'Hansen, Jens; Larsen, Mette');
    await typeInto(first, '.source-form input[placeholder="Fx 2021"]', '2020');
    await clickText(first, '.modal-card button', 'Tilføj kilde');
    await waitFor(
      async () =>
        (await read(first, 'document.querySelector("[data-testid=source-card]")?.innerText ?? ""')).includes('Ikke henvist til endnu'),
      { what: 'the source card' },
    );

    // Back in the text: a sentence, the citation in the middle of it, the rest typed and Ctrl+Q at once.
    await clickText(first, '[role="tab"]', 'Tekst');
    await clickText(first, '.ProseMirror p');
    await waitForCloseGuard(first);
    await focusAppWindow(shared.display);
    await keys(['type', '--delay', '30', 'Musikken ændrede sig meget i barokken']);
    await waitUntilEqual(() => editorParagraph(first), 'Musikken ændrede sig meget i barokken', 'the typed words');
    await clickText(first, '.tool-button', 'Kildehenvisning — henvis til en kilde, fx (Hansen, 2020, s. 12)');
    await clickText(first, '[role="option"]');
    await clickText(first, '.modal-card button', 'Indsæt');
    await waitFor(() => read(first, 'document.activeElement?.classList.contains("ProseMirror")'), { what: 'the text in focus again' });
    await first.screenshot('assignments-written');
    await keys(['type', '--delay', '30', 'og fik nye former.']);
    await waitUntilEqual(() => editorParagraph(first), WRITTEN, 'the written sentence');
    // Then the title, quickly, so that both saves are still waiting when the program quits; the
    // caret goes to the title's end as a student's click there would put it.
    await first.execute('const title = document.querySelector(".assignment-title-input"); title.focus(); title.setSelectionRange(99, 99);');
    await keys(['type', '--delay', '10', ' i barokken']);
    await waitUntilEqual(() => read(first, 'document.querySelector(".assignment-title-input").value'), TITLE, 'the edited title');
    await quitWithCtrlQ(shared.display, first);
  } catch (error) {
    console.log(`screenshot: ${await first.screenshot('assignments-failed')}`);
    throw error;
  } finally {
    await first.stop();
  }

  const second = await startApp(shared.display, { dataHome });
  try {
    // The sidebar's subject list comes in above "Opgaver"; click once it is there.
    await waitFor(
      () => read(second, '[...document.querySelectorAll(".sidebar-subject")].some((s) => s.textContent.includes("Dansk"))'),
      { what: 'the subject in the sidebar' },
    );
    await clickText(second, '.sidebar .nav-label', 'Opgaver');
    const row = await waitFor(
      () =>
        read(
          second,
          '[...document.querySelectorAll(".assignments-list .list-row")].map((r) => r.innerText).find((t) => t.includes("Musikkens historie i barokken")) ?? null',
        ),
      { what: 'the assignment in the list' },
    );
    assert.match(row, /Dansk · STX 1\.G/);
    assert.match(row, /Om 3 dage/);
    // The list fades in; the picture is of the settled page.
    await sleep(500);
    await second.screenshot('assignments-list');
    await clickText(second, '.assignments-list .row-title', TITLE);
    await waitFor(async () => (await hash(second)) === assignmentHash, { what: 'the assignment page' });
    await waitUntilEqual(() => editorParagraph(second), WRITTEN, 'the saved sentence', 15000);
    assert.equal(await read(second, 'document.querySelector(".assignment-title-input").value'), TITLE);
    // Beside the text, the earlier note on the same theme.
    await waitFor(
      () =>
        read(
          second,
          '!document.querySelector(".related-head .spinner") && [...document.querySelectorAll(".related-result .row-title")].map((t) => t.textContent).join() === "Barokkens musik"',
        ),
      { what: 'the related note' },
    );
    await second.screenshot('assignments-reopened');
    await clickText(second, '[role="tab"]', 'Kilder');
    await waitFor(
      async () =>
        (await read(second, 'document.querySelector("[data-testid=source-card]")?.innerText ?? ""')).includes('Henvist til i teksten'),
      { what: 'the source marked as cited' },
    );
    await second.screenshot('assignments-sources');
  } catch (error) {
    console.log(`screenshot: ${await second.screenshot('assignments-failed')}`);
    throw error;
  } finally {
    await second.stop();
  }
});
