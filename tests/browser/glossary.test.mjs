// The glossary and the archive in the browser preview, as a student uses
// them: terms found in the notes saved or hidden, a duplicate refused, the
// saved term seen on its note; a note archived and restored; files grouped by
// subject and topic, and a type filter with no match.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser, toastShown, waitForShell } from './harness.mjs';
import { data } from './seed.mjs';

/** A student with STX, 1.G, Dansk and Samfundsfag, active. */
async function student(app) {
  const page = await app.newPage();
  await page.clock.install({ time: new Date(2026, 11, 14, 10, 0) });
  await page.goto(app.url);
  await page.waitForFunction(() => document.documentElement.dataset.rendered === 'true');
  const educationId = await data(page, 'createEducation', 'STX');
  const yearId = await data(page, 'createYear', educationId, '1.G');
  await data(page, 'setActiveYear', yearId);
  const dansk = await data(page, 'createSubject', yearId, 'Dansk', 'sky', 'book');
  const samfund = await data(page, 'createSubject', yearId, 'Samfundsfag', 'mint', 'book');
  return { page, dansk, samfund };
}

async function noteWithText(page, subjectId, folderId, title, text) {
  const id = await data(page, 'createNote', subjectId, folderId, 'note', title);
  await data(page, 'saveNoteContent', id, '', text);
  return id;
}

async function go(app, page, hash) {
  await page.goto(`${app.url}#${hash}`);
  await waitForShell(page);
}

const card = (page, name) => page.locator('.glossary-card').filter({ hasText: name });

describeInBrowser('the glossary', (app) => {
  it('saves a found term, hides another for good and refuses a duplicate', async () => {
    const { page, dansk, samfund } = await student(app);
    const lyrik = await noteWithText(page, dansk, null, 'Lyrik', 'Metafor: et billedligt udtryk');
    await noteWithText(page, samfund, null, 'Økonomi', 'Inflation er en stigning i det generelle prisniveau.');
    await go(app, page, '/terms');
    await page.getByText('2 fundet i dine noter').waitFor();

    await card(page, 'Metafor').click();
    const found = page.getByRole('dialog', { name: 'Fundet i dine noter' });
    assert.equal(await found.getByRole('textbox', { name: /^Begreb/ }).inputValue(), 'Metafor');
    await found.getByRole('button', { name: 'Lyrik' }).waitFor();
    await found.getByRole('button', { name: 'Gem' }).click();
    await toastShown(page, 'Begrebet er gemt i fagordbogen');
    await page.getByText('1 fundet i dine noter').waitFor();

    await card(page, 'Inflation').click();
    await page.getByRole('dialog', { name: 'Fundet i dine noter' }).getByRole('button', { name: 'Ikke et fagord' }).click();
    await toastShown(page, 'Skjult — TAVRUN foreslår det ikke igen');
    await page.reload();
    await waitForShell(page);
    await card(page, 'Metafor').waitFor();
    assert.equal(await card(page, 'Inflation').count(), 0, 'a hidden term stays hidden after a reload');

    await page.getByRole('button', { name: 'Nyt begreb' }).click();
    const fresh = page.getByRole('dialog', { name: 'Nyt begreb' });
    await fresh.getByRole('textbox', { name: /^Begreb/ }).fill('metafor');
    await fresh.getByRole('button', { name: 'Gem' }).click();
    await toastShown(page, '“Metafor” findes allerede i fagordbogen');
    assert.equal(await fresh.isVisible(), true, 'the dialog stays open');

    await go(app, page, `/notes/${lyrik}`);
    const connections = page.getByRole('region', { name: 'Forbindelser' });
    await connections.getByRole('button', { name: 'Metafor', exact: true }).waitFor();
  });
});

describeInBrowser('the archive', (app) => {
  it('finds an archived note under "Gemt væk" and restores it', async () => {
    const { page, dansk } = await student(app);
    const note = await noteWithText(page, dansk, null, 'Gamle noter', 'Tekst');
    await data(page, 'setNoteArchived', note, true);
    await go(app, page, '/archive?tab=stored');
    const section = page.locator('section').filter({ has: page.getByRole('heading', { name: 'Arkiverede noter' }) });
    const row = section.locator('.list-row').filter({ hasText: 'Gamle noter' });
    await row.getByRole('button', { name: 'Gendan' }).click();
    await toastShown(page, 'Note gendannet');
    await page.getByText('Arkivet er tomt').waitFor();
  });

  it('groups files by subject and topic with "Generelt" last, and says when a filter leaves nothing', async () => {
    const { page, dansk } = await student(app);
    const chapter = await data(page, 'createFolder', dansk, null, 'Kapitel 4');
    const notes = await data(page, 'createFolder', dansk, chapter, 'Noter');
    const note = await noteWithText(page, dansk, notes, 'Romantikken', 'Tekst');
    await page.evaluate(async ([noteId, subjectId]) => {
      const ops = await window.__TAVRUN_AUTOMATION__.loadData();
      await ops.addAttachment('note', noteId, new File(['%PDF-1.4\n%%EOF\n'], 'digte.pdf', { type: 'application/pdf' }));
      await ops.addAttachment('subject', subjectId, new File(['plain'], 'skema', { type: 'text/plain' }));
    }, [note, dansk]);
    await go(app, page, '/archive');
    const subject = page.getByRole('region', { name: 'Dansk · 1.G' });
    await subject.getByText('digte.pdf').waitFor();
    assert.deepEqual(await subject.locator('.archive-topic-title').allInnerTexts(), ['KAPITEL 4 · 1', 'GENERELT · 1']);
    const pdfRow = subject.locator('.archive-file').filter({ hasText: 'digte.pdf' });
    assert.match(await pdfRow.locator('.row-line').innerText(), /^Romantikken · /);
    await page.getByText(/^2 filer · /).waitFor();

    await page.getByLabel('Filtrér på filtype').selectOption({ label: 'Præsentationer' });
    await page.getByText('Ingen filer matcher.').waitFor();
    await page.getByText(/^2 filer · /).waitFor();
  });
});
