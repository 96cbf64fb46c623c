// The frame at the desktop window's default size, 1320 × 792: the file viewer
// fits the window, the study-plan dialog keeps its main button in view with
// twelve blocks, the editor's toolbar keeps one row and the workspace's
// actions keep their "…" button beside the others.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser } from './harness.mjs';

const WINDOW = { width: 1320, height: 792 };

// One PDF page, written out whole so the viewer has real bytes.
const PDF =
  '%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n' +
  '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n';

/** An education, a year and the subject "Biologi" with one note, through the page's data layer; answers their ids. */
function seed(page) {
  return page.evaluate(async () => {
    const data = await window.__TAVRUN_AUTOMATION__.loadData();
    const educationId = await data.createEducation('STX');
    const yearId = await data.createYear(educationId, '1.G');
    await data.setActiveYear(yearId);
    const subjectId = await data.createSubject(yearId, 'Biologi', 'mint', 'leaf');
    const noteId = await data.createNote(subjectId, null, 'note', 'Celler');
    return { educationId, subjectId, noteId };
  });
}

/** Stores a file as an attachment of the owner through the page's data layer. */
function attach(page, ownerType, ownerId, name, type, text) {
  return page.evaluate(
    async ({ ownerType, ownerId, name, type, text }) => {
      const data = await window.__TAVRUN_AUTOMATION__.loadData();
      await data.addAttachment(ownerType, ownerId, new File([text], name, { type }));
    },
    { ownerType, ownerId, name, type, text },
  );
}

const open = (app) => app.open('', { viewport: WINDOW });

/** The distinct rows (their rounded middles) of the elements the selector finds. */
const rows = (page, selector) =>
  page.evaluate((selector) => [...new Set([...document.querySelectorAll(selector)].map((element) => Math.round((element.getBoundingClientRect().top + element.getBoundingClientRect().bottom) / 2)))], selector);

describeInBrowser('layout at the default window size', (app) => {
  it('shows a PDF in the file viewer whole, its bottom edge inside the window', async () => {
    const page = await open(app);
    const { noteId } = await seed(page);
    await attach(page, 'note', noteId, 'Kildeark.pdf', 'application/pdf', PDF);
    await page.goto(`${app.url}#/notes/${noteId}`);
    await page.getByRole('button', { name: /Kildeark\.pdf/ }).first().click();
    const viewer = page.getByRole('dialog', { name: 'Kildeark.pdf' });
    await viewer.locator('iframe').waitFor();
    // Nothing to scroll: the card and the margin below it fit in the window.
    const fit = await page.evaluate(() => {
      const backdrop = document.querySelector('.modal-backdrop');
      return { needed: backdrop.scrollHeight, shown: backdrop.clientHeight };
    });
    assert.ok(fit.needed <= fit.shown, `the viewer needs ${fit.needed} px of ${fit.shown}`);
  });

  it('keeps the study plan\'s main button inside the window with twelve blocks', async () => {
    const page = await open(app);
    const { educationId } = await seed(page);
    await page.evaluate(async (educationId) => {
      const data = await window.__TAVRUN_AUTOMATION__.loadData();
      const exam = new Date(Date.now() + 60 * 86_400_000).toISOString().slice(0, 10);
      await data.createPlanEvent({ educationId, kind: 'exam', title: 'Biologi skriftlig', date: exam });
    }, educationId);
    await page.goto(`${app.url}#/plan`);
    await page.getByRole('button', { name: 'Lav studieplan' }).click();
    const dialog = page.getByRole('dialog', { name: 'Lav en studieplan' });
    await dialog.getByLabel('Antal studieblokke').fill('12');
    const button = dialog.getByRole('button', { name: 'Læg 12 blokke i kalenderen' });
    await button.waitFor();
    const box = await button.boundingBox();
    assert.ok(box.y + box.height <= WINDOW.height, `the button ends at ${box.y + box.height}`);
  });

  it('keeps the editor\'s toolbar on one row', async () => {
    const page = await open(app);
    const { noteId } = await seed(page);
    await page.goto(`${app.url}#/notes/${noteId}`);
    await page.locator('.ProseMirror').waitFor();
    assert.equal((await rows(page, '.rich-toolbar button')).length, 1);
  });

  it('keeps the workspace\'s "…" button on the row of its other actions, also with a Word file to convert', async () => {
    const page = await open(app);
    const { subjectId } = await seed(page);
    await attach(page, 'subject', subjectId, 'Referat.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'x');
    await page.goto(`${app.url}#/subjects/${subjectId}`);
    await page.getByRole('button', { name: 'Lav 1 fil om til TAVRUN' }).waitFor();
    assert.equal((await rows(page, '.workspace-actions > button, .workspace-actions > .menu-trigger > button')).length, 1);
  });
});
