// Time per keystroke in a cue card of an assignment with 200 cards (a
// presentation of 20 slides with 8 cards each, and 40 cards on 4 headings),
// in the assignment's "Talekort" tab in the desktop window: from the input
// event until the page's handlers are done and the layout is computed again.
//
// The web view's clock ticks in whole milliseconds, so keystrokes are timed
// in groups of 20 and each group gives its mean; percentiles are over groups.
// The floor, measured interleaved in the same run: the same keystroke into a
// plain text area on the same page that nothing listens to. Typing must not
// reload a list: the change sets published while typing are counted too.
// Goal: p95 at most 5 ms.
//
// Usage: node bench/deck/cueCards.mjs   (TAVRUN_BINARY as for the desktop tests)
import { startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { seedScript } from '../pageWindows.mjs';
import { percentile } from '../stats.mjs';

const GROUPS = 40;
const PER_GROUP = 20;
const GOAL_MS = 5;
const SLIDES = 20;
const PER_SLIDE = 8;
const HEADINGS = ['Indledning', 'Analyse', 'Diskussion', 'Konklusion'];
const PER_HEADING = 10;

/** Runs in the page: the assignment, its text, its presentation and 200 cards; answers the assignment's id. */
const SEED = seedScript('Samfundsfag', `
    const [slides, perSlide, headings, perHeading] = arguments;
    const assignment = await data.createAssignment({ subjectId: subject, title: 'Mundtlig eksamen' });
    const main = (await data.getAssignment(assignment)).main_note_id;
    const doc = { type: 'doc', content: headings.flatMap((text) => [
      { type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text }] },
      { type: 'paragraph', content: [{ type: 'text', text: 'Tekst om ' + text }] },
    ]) };
    await data.saveNoteContent(main, JSON.stringify(doc), headings.join(' '));
    const deck = await data.createNote(subject, null, 'presentation', 'Oplæg', assignment);
    const slideList = Array.from({ length: slides }, (_, i) => ({ id: 'slide' + i, layout: 'blank', elements: [
      { id: 'title' + i, type: 'text', role: 'title', text: 'Slide om emne ' + (i + 1), x: 120, y: 90, w: 1680, h: 150 },
    ] }));
    await data.saveNoteContent(deck, JSON.stringify({ v: 1, theme: 'light', slides: slideList }), '');
    const words = 'Husk at nævne tallene fra tabellen og spørge salen om deres erfaring';
    for (let s = 0; s < slides; s += 1) {
      for (let c = 0; c < perSlide; c += 1) await data.createCueCard({ deckId: deck, slideId: 'slide' + s }, words + ' ' + s + '.' + c);
    }
    for (const anchor of headings) {
      for (let c = 0; c < perHeading; c += 1) await data.createCueCard({ assignmentId: assignment, anchor }, words + ' ' + anchor + ' ' + c);
    }
    return assignment;`);

/** Runs in the page: times keystrokes into a card in the middle of the tab and into the floor's text area. */
const MEASURE = `
  const [groups, perGroup, done] = arguments;
  (async () => {
    const data = await window.__TAVRUN_AUTOMATION__.loadData();
    const cards = [...document.querySelectorAll('.cue-card textarea')];
    const card = cards[Math.floor(cards.length / 2)];
    card.scrollIntoView({ block: 'center' });
    const plain = document.createElement('textarea');
    plain.rows = 2;
    plain.style.cssText = 'position:fixed;left:10px;bottom:10px;width:300px;z-index:99999';
    document.body.append(plain);
    const setValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
    const press = (field) => () => {
      setValue.call(field, field.value + 'a');
      field.dispatchEvent(new Event('input', { bubbles: true }));
      return field.offsetHeight;
    };
    const group = (key) => {
      const start = performance.now();
      for (let i = 0; i < perGroup; i += 1) key();
      return (performance.now() - start) / perGroup;
    };
    const built = [];
    const floor = [];
    let published = 0;
    const stop = data.subscribeChanges(() => { published += 1; });
    card.focus();
    const [cardKey, plainKey] = [press(card), press(plain)];
    for (let i = 0; i < 3; i += 1) [cardKey, plainKey].forEach(group);
    // Interleaved, so the growing texts and the clock's drift weigh on both alike; a frame
    // between groups lets the page paint, as it would between a student's keys.
    for (let g = 0; g < groups; g += 1) {
      built.push(group(cardKey));
      floor.push(group(plainKey));
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    }
    const whileTyping = published;
    // The keys reached the card's autosave: its save follows the pause.
    const waited = performance.now();
    while (published === whileTyping && performance.now() - waited < 5000) await new Promise((resolve) => setTimeout(resolve, 50));
    stop();
    plain.remove();
    done({ built, floor, published: whileTyping, savedAfter: published > whileTyping, cards: cards.length });
  })().catch((error) => done({ error: String(error) }));`;

const display = await startDisplay();
const app = await startApp(display);
try {
  await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
  const id = await app.executeAsync(SEED, SLIDES, PER_SLIDE, HEADINGS, PER_HEADING);
  if (typeof id !== 'string') throw new Error(JSON.stringify(id));
  await app.execute(`location.hash = '#/assignments/${id}?tab=cards';`);
  const total = SLIDES * PER_SLIDE + HEADINGS.length * PER_HEADING;
  await waitFor(() => app.execute(`return document.querySelectorAll('.cue-card textarea').length === ${total};`), {
    what: `${total} cards in the tab`,
    timeout: 60000,
  });
  const result = await app.executeAsync(MEASURE, GROUPS, PER_GROUP);
  if (result.error) throw new Error(result.error);
  const row = (name, values) => `${name.padEnd(34)} p50 ${percentile(values, 0.5).toFixed(2)} ms  p95 ${percentile(values, 0.95).toFixed(2)} ms`;
  const builtP95 = percentile(result.built, 0.95);
  const floorP95 = percentile(result.floor, 0.95);
  console.log(`desktop window (WebKitGTK): ${result.cards} cards in the tab, ${GROUPS} groups of ${PER_GROUP} keystrokes`);
  console.log(row('a card in the tab', result.built));
  console.log(row('floor (a text area, no listener)', result.floor));
  console.log(`change sets published while typing: ${result.published}; the card saved after the pause: ${result.savedAfter ? 'yes' : 'NO'}`);
  console.log(`ratio card / floor at p95: ${(builtP95 / Math.max(floorP95, 0.01)).toFixed(2)}; goal p95 <= ${GOAL_MS} ms: ${builtP95 <= GOAL_MS ? 'met' : 'MISSED'}`);
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}
