// The real window at its default size (1320 × 792): the file viewer fits in
// it, the study-plan dialog keeps its main button in view with twelve
// blocks, the editor's toolbar keeps one row, and the workspace keeps its
// "…" button on the row of its other actions.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { waitFor } from './harness.mjs';
import { sharedApp } from './shared_app.mjs';
import { withData } from './seed.mjs';

const shared = sharedApp();
let ids;

const PDF =
  '%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n' +
  '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n';

// Made once, by the first test that needs it.
async function seeded() {
  ids ??= await withData(
    shared.app,
    `const education = await data.createEducation('STX');
    const year = await data.createYear(education, '1.G');
    await data.setActiveYear(year);
    const subject = await data.createSubject(year, 'Biologi', 'mint', 'leaf');
    const note = await data.createNote(subject, null, 'note', 'Celler');
    await data.addAttachment('note', note, new File([args[0]], 'Kildeark.pdf', { type: 'application/pdf' }));
    await data.addAttachment('subject', subject, new File(['x'], 'Referat.docx', { type: 'application/octet-stream' }));
    const exam = new Date(Date.now() + 60 * 86400000).toISOString().slice(0, 10);
    await data.createPlanEvent({ educationId: education, kind: 'exam', title: 'Biologi skriftlig', date: exam });
    return { subject, note };`,
    PDF,
  );
  return ids;
}

const go = (hash) => shared.app.execute(`location.hash = ${JSON.stringify(hash)};`);
const until = (script, what) => waitFor(() => shared.app.execute(script), { what });
// The distinct rows (their rounded middles) of what a selector finds.
const rows = (selector) =>
  shared.app.execute(
    `return [...new Set([...document.querySelectorAll(${JSON.stringify(selector)})].map((e) => Math.round((e.getBoundingClientRect().top + e.getBoundingClientRect().bottom) / 2)))];`,
  );

test('the window has its default size', async () => {
  assert.deepEqual(await shared.app.execute('return [innerWidth, innerHeight];'), [1320, 792]);
});

test('the file viewer fits in the window, nothing to scroll', async () => {
  await go(`#/notes/${(await seeded()).note}`);
  await until('return !!document.querySelector(".attachment-chip");', 'the file chip');
  await shared.app.execute('[...document.querySelectorAll(".attachment-chip button")].find((b) => b.textContent.includes("Kildeark.pdf")).click();');
  await until('return !!document.querySelector(".modal-card iframe");', 'the viewer');
  const fit = await shared.app.execute(`const backdrop = document.querySelector('.modal-backdrop');
    return { scroll: backdrop.scrollHeight, view: backdrop.clientHeight };`);
  await shared.app.execute('document.querySelector(".modal-close").click();');
  assert.ok(fit.scroll <= fit.view, `the viewer needs ${fit.scroll} px of ${fit.view}`);
});

test('the editor toolbar keeps one row', async () => {
  await go(`#/notes/${(await seeded()).note}`);
  await until('return !!document.querySelector(".rich-toolbar button");', 'the toolbar');
  assert.equal((await rows('.rich-toolbar button')).length, 1);
});

test('the workspace keeps its "…" button on the row of its actions', async () => {
  await go(`#/subjects/${(await seeded()).subject}`);
  await until('return [...document.querySelectorAll(".workspace-actions button")].some((b) => b.textContent === "Lav 1 fil om til TAVRUN");', 'the actions');
  assert.equal((await rows('.workspace-actions > button, .workspace-actions > .menu-trigger > button')).length, 1);
});

test('the study plan keeps its main button in the window with twelve blocks', async () => {
  await seeded();
  await go('#/plan');
  await until('return [...document.querySelectorAll("button")].some((b) => b.textContent.includes("Lav studieplan"));', 'the plan page');
  await shared.app.execute('[...document.querySelectorAll("button")].find((b) => b.textContent.includes("Lav studieplan")).click();');
  await until('return !!document.querySelector(".modal-card input[type=number]");', 'the dialog');
  // React hears a value set through the native setter and an input event.
  await shared.app.execute(`const field = document.querySelector('.modal-card input[type=number]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '12');
    field.dispatchEvent(new Event('input', { bubbles: true }));`);
  await until('return [...document.querySelectorAll(".modal-footer button")].some((b) => b.textContent === "Læg 12 blokke i kalenderen");', 'twelve blocks');
  const bottom = await shared.app.execute(
    'return [...document.querySelectorAll(".modal-footer button")].find((b) => b.textContent === "Læg 12 blokke i kalenderen").getBoundingClientRect().bottom;',
  );
  await shared.app.execute('document.querySelector(".modal-close").click();');
  assert.ok(bottom <= 792, `the button ends at ${bottom}`);
});
