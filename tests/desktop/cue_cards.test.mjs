// Cue cards in the real window, over the host's SQLite. In the assignment's
// "Talekort" tab: two cards added on a presentation's first slide, typed
// with the keyboard, the second quit with Ctrl+Q right after its last key;
// after a new start the tab lists both under the slide, and a card typed
// into and left at once for another tab keeps its words. In the
// presentation editor's card pane: the same two cards, found in the pane
// and under the slide in the tab after a new start.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { focusAppWindow, makeDataHome, quitWithCtrlQ, removeDataHome, startApp, waitFor, waitForCloseGuard, xdotool } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { clickText } from './elements.mjs';
import { withData } from './seed.mjs';
import { waitUntilEqual } from '../poll.mjs';

const DECK = JSON.stringify({
  v: 1,
  theme: 'light',
  slides: [
    { id: 'intro', layout: 'blank', elements: [{ id: 'intro-title', type: 'text', role: 'title', text: 'Intro', x: 120, y: 90, w: 1680, h: 150 }] },
    { id: 'data', layout: 'blank', elements: [{ id: 'data-title', type: 'text', role: 'title', text: 'Data', x: 120, y: 90, w: 1680, h: 150 }] },
  ],
});

const shared = sharedDisplay();
const read = (app, script) => app.execute(`return ${script};`);
const keys = (args) => xdotool(shared.display, args);

/** The groups of the section named `section` as [label, "number text", …]. */
const groupsOf = (app, section) =>
  app.execute(
    `const section = document.querySelector('.card-section[aria-label="' + arguments[0] + '"]');
    return section ? [...section.querySelectorAll('.card-group')].map((group) => [
      group.querySelector('.card-group-label').textContent,
      ...[...group.querySelectorAll('.cue-card')].map((card) => card.querySelector('.cue-card-number').textContent + ' ' + card.querySelector('textarea').value),
    ]) : null;`,
    section,
  );

const focusedCard = (app) => read(app, 'document.activeElement?.getAttribute("aria-label") === "Talekort" ? [...document.querySelectorAll(".cue-card textarea")].indexOf(document.activeElement) : -1');

/** The cards of the editor's pane as "number text". */
const paneCards = (app) =>
  read(app, '[...document.querySelectorAll(".deck-cards .cue-card")].map((card) => card.querySelector(".cue-card-number").textContent + " " + card.querySelector("textarea").value)');

/** An assignment "Fremlæggelse" owning the presentation "Klima" of two slides; answers both ids. */
const seedAssignment = (app) =>
  withData(
    app,
    `const education = await data.createEducation('STX');
    const year = await data.createYear(education, '3.g');
    await data.setActiveYear(year);
    const subject = await data.createSubject(year, 'Geografi', 'mint', 'book');
    const assignment = await data.createAssignment({ subjectId: subject, title: 'Fremlæggelse' });
    const deck = await data.createNote(subject, null, 'presentation', 'Klima', assignment);
    await data.saveNoteContent(deck, args[0], 'Intro Data');
    return { assignment, deck };`,
    DECK,
  );

async function openCardTab(app, assignmentId) {
  await waitFor(() => read(app, '!!document.querySelector(".sidebar")'), { what: 'the shell' });
  await app.execute('location.hash = arguments[0];', `#/assignments/${assignmentId}?tab=cards`);
  await waitFor(() => read(app, '!!document.querySelector(".card-tab")'), { what: 'the cue-card tab' });
}

test('two cards added on a slide and quit at once are listed under the slide after a new start', async (t) => {
  const dataHome = await makeDataHome();
  t.after(() => removeDataHome(dataHome));
  const first = await startApp(shared.display, { dataHome });
  let assignmentId;
  try {
    ({ assignment: assignmentId } = await seedAssignment(first));
    await openCardTab(first, assignmentId);
    await waitUntilEqual(() => groupsOf(first, 'Klima'), [['Slide 1: Intro'], ['Slide 2: Data']], 'the empty slides');
    await waitForCloseGuard(first);
    await focusAppWindow(shared.display);

    await clickText(first, '.card-group[aria-label="Slide 1: Intro"] .cue-cards-add');
    await waitUntilEqual(() => focusedCard(first), 0, 'the first new card in focus');
    await keys(['type', '--delay', '30', 'Hilsen og emne']);
    await clickText(first, '.card-group[aria-label="Slide 1: Intro"] .cue-cards-add');
    await waitUntilEqual(() => focusedCard(first), 1, 'the second new card in focus');
    await keys(['type', '--delay', '30', 'Spørg: hvor varmt blev det?']);
    await waitUntilEqual(
      () => groupsOf(first, 'Klima'),
      [['Slide 1: Intro', '1 Hilsen og emne', '2 Spørg: hvor varmt blev det?'], ['Slide 2: Data']],
      'the typed cards',
    );
    await quitWithCtrlQ(shared.display, first);
  } catch (error) {
    console.log(`screenshot: ${await first.screenshot('cue-cards-failed')}`);
    throw error;
  } finally {
    await first.stop();
  }

  const second = await startApp(shared.display, { dataHome });
  try {
    await openCardTab(second, assignmentId);
    await waitUntilEqual(
      () => groupsOf(second, 'Klima'),
      [['Slide 1: Intro', '1 Hilsen og emne', '2 Spørg: hvor varmt blev det?'], ['Slide 2: Data']],
      'the cards after a new start',
    );
    assert.equal(await read(second, 'document.querySelector(".card-tab-lead").textContent'), '2 talekort i den rækkefølge, du skal sige dem.');
    await second.screenshot('cue-cards-tab');

    // Typed into and left at once for another tab: the words stay.
    await waitForCloseGuard(second);
    await focusAppWindow(shared.display);
    await second.execute('const field = document.querySelectorAll(".cue-card textarea")[0]; field.focus(); field.setSelectionRange(999, 999);');
    await keys(['type', '--delay', '20', ' i dag']);
    await waitUntilEqual(() => read(second, 'document.querySelectorAll(".cue-card textarea")[0].value'), 'Hilsen og emne i dag', 'the added words');
    await clickText(second, '[role="tab"]', 'Kilder');
    await waitFor(() => read(second, '!document.querySelector(".card-tab")'), { what: 'the tab left' });
    await waitUntilEqual(
      () => withData(second, 'return (await data.listAssignmentCards(args[0])).map((card) => card.content);', assignmentId),
      ['Hilsen og emne i dag', 'Spørg: hvor varmt blev det?'],
      'the stored cards',
    );
  } catch (error) {
    console.log(`screenshot: ${await second.screenshot('cue-cards-failed')}`);
    throw error;
  } finally {
    await second.stop();
  }
});

test('two cards added in the presentation editor’s pane are there after a new start, and in the tab under the slide', async (t) => {
  const dataHome = await makeDataHome();
  t.after(() => removeDataHome(dataHome));
  const first = await startApp(shared.display, { dataHome });
  let ids;
  try {
    ids = await seedAssignment(first);
    await waitFor(() => read(first, '!!document.querySelector(".sidebar")'), { what: 'the shell' });
    await first.execute('location.hash = arguments[0];', `#/notes/${ids.deck}`);
    await waitFor(() => read(first, '!!document.querySelector(".deck-cards .cue-cards-add")'), { what: "the editor's card pane", timeout: 30000 });
    await waitForCloseGuard(first);
    await focusAppWindow(shared.display);
    await clickText(first, '.deck-cards .cue-cards-add');
    await waitUntilEqual(() => focusedCard(first), 0, 'the first new card in focus');
    await keys(['type', '--delay', '30', 'Hilsen og emne']);
    await clickText(first, '.deck-cards .cue-cards-add');
    await waitUntilEqual(() => focusedCard(first), 1, 'the second new card in focus');
    await keys(['type', '--delay', '30', 'Spørg salen']);
    await waitUntilEqual(() => paneCards(first), ['1 Hilsen og emne', '2 Spørg salen'], 'the typed cards');
    await quitWithCtrlQ(shared.display, first);
  } catch (error) {
    console.log(`screenshot: ${await first.screenshot('cue-cards-pane-failed')}`);
    throw error;
  } finally {
    await first.stop();
  }

  const second = await startApp(shared.display, { dataHome });
  try {
    await waitFor(() => read(second, '!!document.querySelector(".sidebar")'), { what: 'the shell' });
    await second.execute('location.hash = arguments[0];', `#/notes/${ids.deck}`);
    await waitUntilEqual(() => paneCards(second), ['1 Hilsen og emne', '2 Spørg salen'], 'the cards in the pane after a new start', 30000);
    // The pane sits below the canvas: in view and painted for the picture.
    await second.executeAsync(
      'const done = arguments[0]; document.querySelector(".deck-cards").scrollIntoView({ block: "center" }); requestAnimationFrame(() => requestAnimationFrame(() => done()));',
    );
    await second.screenshot('cue-cards-pane');
    await openCardTab(second, ids.assignment);
    await waitUntilEqual(() => groupsOf(second, 'Klima'), [['Slide 1: Intro', '1 Hilsen og emne', '2 Spørg salen'], ['Slide 2: Data']], 'the cards in the tab');
  } catch (error) {
    console.log(`screenshot: ${await second.screenshot('cue-cards-pane-failed')}`);
    throw error;
  } finally {
    await second.stop();
  }
});
