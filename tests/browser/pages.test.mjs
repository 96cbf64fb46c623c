// The organiser pages as a new student meets them in the browser preview.
// Groups: first start from the welcome card; the year's subjects on the home
// page; renaming, archiving and deleting a subject; the educations page; and,
// on the development server (where the page can reach the data layer's own
// modules), an assignment due yesterday and a deletion that names it.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { createServer } from 'vite';
import { describeInBrowser, launchBrowser, startPastGuide, waitUntilEqual } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

/** A fresh page at `hash`, once the page's main heading is drawn. */
async function openPage(app, hash = '') {
  const page = await app.newPage();
  await page.goto(app.url + hash);
  await page.waitForFunction(() => document.documentElement.dataset.rendered === 'true');
  await page.getByRole('heading', { level: 1 }).waitFor();
  return page;
}

/** Fills and sends the new-education dialog, wherever it was opened from. */
async function fillNewEducation(page, name, firstYear = '') {
  const dialog = page.getByRole('dialog', { name: 'Tilføj uddannelse' });
  await dialog.getByLabel('Navn på uddannelse').fill(name);
  if (firstYear) await dialog.getByLabel('Første skoleår').fill(firstYear);
  await dialog.getByRole('button', { name: 'Opret uddannelse' }).click();
  await dialog.waitFor({ state: 'detached' });
}

async function startFromWelcome(page, name, firstYear) {
  await page.locator('.welcome-card').getByRole('button', { name: 'Tilføj uddannelse' }).click();
  await fillNewEducation(page, name, firstYear);
}

/** Creates a subject in the active year from the home page's quick action. */
async function createSubject(page, name) {
  await page.goto(new URL('#/', page.url()).href);
  await page.locator('.quick-actions').getByRole('button', { name: 'Nyt fag' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nyt fag' });
  await dialog.getByLabel('Navn').fill(name);
  await dialog.getByRole('button', { name: 'Opret fag' }).click();
  await dialog.waitFor({ state: 'detached' });
}

/** Creates a note in a subject through the quick action "Ny note". */
async function createNote(page, subjectName, title) {
  await page.goto(new URL('#/', page.url()).href);
  await page.locator('.quick-actions').getByRole('button', { name: 'Ny note' }).click();
  const dialog = page.getByRole('dialog', { name: 'Ny note' });
  await dialog.getByLabel('Titel').fill(title);
  const select = dialog.getByLabel('Fag');
  const option = await select.locator('option', { hasText: subjectName }).getAttribute('value');
  await select.selectOption(option);
  await dialog.getByRole('button', { name: 'Opret og åbn' }).click();
  await dialog.waitFor({ state: 'detached' });
}

const subtitle = (page) => page.locator('.home-header .page-subtitle').innerText();
const homeSubjects = (page) => page.locator('.home-subject-name').allInnerTexts();

async function subjectMenu(page, name) {
  const tile = page.getByRole('link').filter({ has: page.locator('.subject-tile-name', { hasText: new RegExp(`^${name}$`) }) });
  await tile.getByRole('button', { name: 'Handlinger for fag' }).click();
  return page.getByRole('menu');
}

describeInBrowser('first start', (app) => {
  it('welcomes, creates the first education with a first year, and lands on the full home page', async () => {
    const page = await openPage(app);
    assert.equal(await subtitle(page), 'Velkommen til dit studieunivers.');
    const welcome = page.locator('.welcome-card');
    await welcome.getByText('Kom i gang').waitFor();
    await welcome.getByRole('heading', { name: 'Lad os bygge dit studieunivers' }).waitFor();
    const steps = await welcome.locator('li').allInnerTexts();
    assert.deepEqual(steps.map((text) => text.replace(/^\d\s*/, '')), [
      'Tilføj uddannelse og skoleår',
      'Opret dine fag',
      'Skriv din første note',
    ]);

    await startFromWelcome(page, 'STX', '1.G');
    await page.getByText('Uddannelse oprettet — du er nu i den').waitFor();
    await page.waitForFunction(() =>
      document.querySelector('.home-header .page-subtitle')?.textContent === 'Du arbejder i STX · 1.G. Hvad vil du arbejde på i dag?',
    );
    assert.deepEqual(await page.locator('.quick-action').allInnerTexts(), ['Ny note', 'Nyt fag', 'Start opgave', 'Tilføj uddannelse']);
    await page.getByRole('heading', { name: 'Dine fag i 1.G' }).waitFor();
    await page.getByText('Ingen fag endnu').waitFor();
    await page.getByText('Opret de fag, du har i 1.G. Du vælger selv navne, farver og ikoner.').waitFor();
    await page.getByText('Ingen aktive opgaver').waitFor();
    await page.getByText('Start en opgave, og TAVRUN finder dine relevante noter, mens du skriver.').waitFor();
    await page.getByText('Dokumenter du åbner, dukker op her.').waitFor();
    assert.equal(await page.getByRole('heading', { name: 'De næste 14 dage' }).count(), 0);
    assert.equal(await page.getByRole('heading', { name: 'Nye noter' }).count(), 0);
  });

  it('an education without a year asks for one, and the new year opens the full page', async () => {
    const page = await openPage(app);
    await startFromWelcome(page, 'Jura');
    await page.waitForFunction(() =>
      document.querySelector('.home-header .page-subtitle')?.textContent === 'Du er i Jura. Tilføj et skoleår for at komme i gang.',
    );
    await page.getByText('Ingen skoleår i Jura endnu').waitFor();
    await page.getByText('Skoleår samler dine fag. Fx 1.G, 9. klasse eller 1. semester.').waitFor();

    await page.getByRole('button', { name: 'Tilføj skoleår' }).click();
    const prompt = page.getByRole('dialog', { name: 'Nyt skoleår i Jura' });
    await prompt.getByLabel('Navn på skoleår').fill('  1. semester  ');
    await prompt.getByRole('button', { name: 'Opret skoleår' }).click();
    await page.getByRole('heading', { name: 'Dine fag i 1. semester' }).waitFor();
    assert.equal(await subtitle(page), 'Du arbejder i Jura · 1. semester. Hvad vil du arbejde på i dag?');
  });
});

describeInBrowser('subjects of the year', (app) => {
  it('a year with 10 subjects shows the first 8 in name order; "Alle fag" leads to all of them', async () => {
    const page = await openPage(app);
    await startFromWelcome(page, 'STX', '2.G');
    const names = ['Samfundsfag', 'Matematik', 'Øvelse 10', 'dansk', 'Øvelse 2', 'Biologi', 'Engelsk', 'Kemi', 'Fysik', 'Historie'];
    for (const name of names) await createSubject(page, name);

    await page.goto(`${app.url}#/`);
    await page.getByRole('heading', { name: 'Dine fag i 2.G' }).waitFor();
    // The home page stays mounted while the subjects are made, so the last one
    // reaches its list a moment after the write.
    await waitUntilEqual(
      () => homeSubjects(page),
      ['Biologi', 'dansk', 'Engelsk', 'Fysik', 'Historie', 'Kemi', 'Matematik', 'Samfundsfag'],
      'The home page\'s subjects',
    );
    assert.deepEqual(await page.locator('.home-subject-line').first().innerText(), '0 noter');

    await page.getByRole('button', { name: 'Alle fag' }).click();
    await page.waitForFunction(() => location.hash === '#/subjects');
    await page.getByRole('heading', { name: 'Fag · 2.G' }).waitFor();
    await page.waitForFunction(() => document.querySelectorAll('.subject-tile').length === 10);
    assert.deepEqual((await page.locator('.subject-tile-name').allInnerTexts()).slice(8), ['Øvelse 2', 'Øvelse 10']);
  });

  it('renames, archives and deletes a subject; the deletion names its notes and assignments', async () => {
    const page = await openPage(app);
    await startFromWelcome(page, 'STX', '1.G');
    for (const name of ['Dansk', 'Fysik', 'Kemi']) await createSubject(page, name);
    await createNote(page, 'Kemi', 'Syrer og baser');
    await createNote(page, 'Kemi', 'Redoxreaktioner');

    await page.goto(`${app.url}#/subjects`);
    await page.waitForFunction(() => document.querySelectorAll('.subject-tile').length === 3);

    await (await subjectMenu(page, 'Dansk')).getByRole('menuitem', { name: 'Redigér fag' }).click();
    const edit = page.getByRole('dialog', { name: 'Redigér fag' });
    assert.equal(await edit.getByLabel('Navn').inputValue(), 'Dansk');
    assert.deepEqual(await edit.getByLabel('Skoleår').locator('option').allInnerTexts(), ['STX · 1.G']);
    await edit.getByLabel('Navn').fill('  Dansk A  ');
    await edit.getByRole('button', { name: 'Lavendel' }).click();
    await edit.getByRole('button', { name: 'Gem' }).click();
    await edit.waitFor({ state: 'detached' });
    await page.getByText('Fag opdateret').waitFor();
    await page.locator('.subject-tile.tint-lavender .subject-tile-name', { hasText: /^Dansk A$/ }).waitFor();

    await (await subjectMenu(page, 'Fysik')).getByRole('menuitem', { name: 'Arkivér fag' }).click();
    await page.getByText('Fag arkiveret — find det i Arkiv').waitFor();
    await page.waitForFunction(() => document.querySelectorAll('.subject-tile').length === 2);

    await page.locator('.subject-tile', { hasText: 'Kemi' }).getByText('2 noter').waitFor();
    await (await subjectMenu(page, 'Kemi')).getByRole('menuitem', { name: 'Slet fag…' }).click();
    const confirm = page.getByRole('dialog', { name: 'Slet “Kemi” permanent?' });
    assert.equal(
      await confirm.locator('.confirm-body').innerText(),
      'Dette sletter 0 mapper, 2 noter og 0 opgaver permanent. Arkivér i stedet, hvis du vil beholde indholdet.',
    );
    assert.equal(await confirm.locator('strong').innerText(), '2 noter');
    await confirm.getByRole('button', { name: 'Slet permanent' }).click();
    await page.getByText('Fag slettet').waitFor();
    await page.waitForFunction(() => document.querySelectorAll('.subject-tile').length === 1);
    assert.deepEqual(await page.locator('.subject-tile-name').allInnerTexts(), ['Dansk A']);
  });
});

describeInBrowser('educations page', (app) => {
  it('counts what a deletion takes, archives an education below the others, and switches', async () => {
    const page = await openPage(app);
    await startFromWelcome(page, 'Folkeskole', '9. klasse');
    await createSubject(page, 'Dansk');
    await createSubject(page, 'Matematik');
    await createNote(page, 'Dansk', 'Novelleanalyse');
    await page.getByTitle('Skift uddannelse').click();
    await page.getByRole('dialog', { name: 'Skift uddannelse' }).getByRole('button', { name: 'Tilføj uddannelse' }).click();
    await fillNewEducation(page, 'STX');

    await page.goto(`${app.url}#/educations`);
    const school = page.locator('.education-card', { hasText: 'Folkeskole' });
    const stx = page.locator('.education-card', { hasText: 'STX' });
    await stx.getByText('Aktiv uddannelse').waitFor();
    await stx.getByRole('button', { name: '+ Tilføj første skoleår' }).waitFor();
    assert.equal(await stx.locator('.education-line').innerText(), '0 skoleår');

    await school.getByRole('button', { name: 'Handlinger for skoleår' }).click();
    assert.equal(await page.getByRole('menuitem', { name: 'Gør til aktivt skoleår' }).isEnabled(), true);
    await page.keyboard.press('Escape');

    await school.getByRole('button', { name: 'Flere handlinger' }).click();
    await page.getByRole('menuitem', { name: 'Slet uddannelse…' }).click();
    const confirm = page.getByRole('dialog', { name: 'Slet “Folkeskole” permanent?' });
    assert.equal(
      (await confirm.locator('.confirm-body').innerText()).replace(/\n+/g, '\n'),
      'Dette sletter 1 skoleår, 2 fag og 1 note permanent. Det kan ikke fortrydes.\n' +
        'Vil du bare gemme den væk, så vælg Arkivér i stedet — så bevares alt.',
    );
    // A blank line between the two paragraphs (layout offsets, unaffected by the pop-in scale).
    const [gap, lineHeight] = await confirm.locator('.confirm-body').evaluate((body) => {
      const [first, second] = body.querySelectorAll('p');
      return [second.offsetTop - (first.offsetTop + first.offsetHeight), parseFloat(getComputedStyle(body).lineHeight)];
    });
    assert.ok(gap >= lineHeight, `gap ${gap} px, line ${lineHeight} px`);
    await confirm.getByRole('button', { name: 'Annullér' }).click();
    await confirm.waitFor({ state: 'detached' });

    await school.getByRole('button', { name: 'Flere handlinger' }).click();
    await page.getByRole('menuitem', { name: 'Arkivér (afsluttet)' }).click();
    await page.getByText('Uddannelse arkiveret — alt er bevaret i Arkiv').waitFor();
    await page.getByRole('heading', { name: 'Arkiverede uddannelser' }).waitFor();
    await school.getByText('1 skoleår · arkiveret').waitFor();
    assert.equal(await school.getByRole('button', { name: 'Skoleår', exact: true }).count(), 0);

    await school.getByRole('button', { name: 'Skift hertil' }).click();
    await page.getByText('Skiftet til Folkeskole').waitFor();
    await school.getByText('Aktiv uddannelse').waitFor();
    await school.getByText('Aktivt skoleår').waitFor();
    await school.getByRole('button', { name: 'Handlinger for skoleår' }).click();
    assert.equal(await page.getByRole('menuitem', { name: 'Gør til aktivt skoleår' }).isDisabled(), true);
  });
});

// The development server serves the interface's own modules by path, so a
// test can seed through the same data layer instance the page runs on.
describe('seeded through the data layer', () => {
  let server;
  let browser;
  let cacheDir;
  let baseUrl;

  before(async () => {
    cacheDir = await mkdtemp(path.join(os.tmpdir(), 'tavrun-vite-'));
    server = await createServer({
      configFile: path.resolve(here, '../../ui/vite.config.ts'),
      cacheDir,
      logLevel: 'error',
      server: { host: '127.0.0.1', port: 15173, strictPort: false, hmr: false },
    });
    await server.listen();
    baseUrl = server.resolvedUrls.local[0];
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
    if (cacheDir) await rm(cacheDir, { recursive: true, force: true });
  });

  async function seededPage() {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await startPastGuide(context);
    const page = await context.newPage();
    page.on('pageerror', (error) => console.error('[page error]', error.message));
    await page.goto(baseUrl);
    await page.getByText('Kom i gang').waitFor({ timeout: 60_000 });
    return page;
  }

  it('greets by name; the next two weeks show plan items, open the plan, and a ticked deadline leaves', async () => {
    const page = await seededPage();
    await page.evaluate(async () => {
      const { createEducation } = await import('/data/educations.ts');
      const { createYear } = await import('/data/years.ts');
      const { setActiveYear } = await import('/data/activeContext.ts');
      const { setSetting } = await import('/data/settings.ts');
      const { createSubject } = await import('/data/subjects.ts');
      const { createAssignment } = await import('/data/assignments.ts');
      const { createPlanEvent } = await import('/data/planEvents.ts');
      const { addDays, todayIso } = await import('/shell/dates.ts');
      const educationId = await createEducation('STX');
      const yearId = await createYear(educationId, '3.G');
      await setActiveYear(yearId);
      await setSetting('userName', 'Ida');
      const subjectId = await createSubject(yearId, 'Dansk', 'mint', 'book');
      await createPlanEvent({
        educationId, subjectId, kind: 'exam', title: 'Mundtlig eksamen', date: todayIso(), startTime: '09:00', endTime: '10:00',
      });
      await createPlanEvent({ educationId, kind: 'study', title: 'Læs op', date: addDays(todayIso(), 15) });
      await createAssignment({ subjectId, title: 'Essay', dueDate: addDays(todayIso(), 3) });
    });

    await page.waitForFunction(() => /^God (nat|morgen|formiddag|eftermiddag|aften), Ida\. /.test(document.querySelector('h1')?.textContent ?? ''));
    const agenda = page.locator('section', { has: page.getByRole('heading', { name: 'De næste 14 dage' }) });
    const exam = agenda.locator('.agenda-row', { hasText: 'Mundtlig eksamen' });
    await exam.waitFor();
    assert.equal(await exam.locator('.row-line').innerText(), 'I dag · kl. 09:00–10:00 · Eksamen · Dansk');
    assert.equal(await exam.locator('.agenda-badge').textContent(), 'Eksamen');
    assert.equal(await agenda.locator('.agenda-row', { hasText: 'Læs op' }).count(), 0);

    const essay = agenda.locator('.agenda-row', { hasText: 'Essay' });
    await essay.getByRole('button', { name: 'Markér som afleveret' }).click();
    await essay.waitFor({ state: 'detached' });
    await page.getByText('Ingen aktive opgaver').waitFor();

    await exam.getByRole('button', { name: /Mundtlig eksamen/ }).click();
    await page.waitForFunction(() => location.hash === '#/plan');
  });

  it('a reload with ten subjects in the active year never draws the empty subject list, not even for a frame', async () => {
    const page = await seededPage();
    await page.evaluate(async () => {
      const { createEducation } = await import('/data/educations.ts');
      const { createYear } = await import('/data/years.ts');
      const { setActiveYear } = await import('/data/activeContext.ts');
      const { createSubject } = await import('/data/subjects.ts');
      const yearId = await createYear(await createEducation('STX'), '2.G');
      await setActiveYear(yearId);
      for (const name of ['Biologi', 'Dansk', 'Engelsk', 'Fysik', 'Historie', 'Idræt', 'Kemi', 'Matematik', 'Musik', 'Samfundsfag']) {
        await createSubject(yearId, name, 'sky', 'book');
      }
    });
    // Installed before any script of the page runs: every state of the
    // document, and so every frame that could be painted, passes through it.
    await page.context().addInitScript(() => {
      const seen = { empty: false, headingWithSubjects: [] };
      window.__homeFrames = seen;
      new MutationObserver(() => {
        const text = document.body?.textContent ?? '';
        if (text.includes('Ingen fag endnu') || text.includes('Opret fag')) seen.empty = true;
        const heading = [...document.querySelectorAll('h2, h3')].some((h) => h.textContent === 'Dine fag i 2.G');
        if (heading) seen.headingWithSubjects.push(document.querySelectorAll('.home-subject').length);
      }).observe(document, { childList: true, subtree: true, characterData: true });
    });
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('.home-subject').length === 8);
    const seen = await page.evaluate(() => window.__homeFrames);
    assert.equal(seen.empty, false, 'the empty subject list was drawn');
    assert.ok(seen.headingWithSubjects.length > 0);
    assert.deepEqual([...new Set(seen.headingWithSubjects)], [8], 'the subjects came after their heading');
  });

  it('an assignment due yesterday shows "I går" in the danger colours, and the deletion names it', async () => {
    const page = await seededPage();
    await page.evaluate(async () => {
      const { createEducation } = await import('/data/educations.ts');
      const { createYear } = await import('/data/years.ts');
      const { setActiveYear } = await import('/data/activeContext.ts');
      const { createSubject } = await import('/data/subjects.ts');
      const { createAssignment } = await import('/data/assignments.ts');
      const { addDays, todayIso } = await import('/shell/dates.ts');
      const educationId = await createEducation('STX');
      const yearId = await createYear(educationId, '3.G');
      await setActiveYear(yearId);
      const subjectId = await createSubject(yearId, 'Historie', 'coral', 'history');
      await createAssignment({ subjectId, title: 'Kildeanalyse', dueDate: addDays(todayIso(), -1) });
      await createAssignment({ subjectId, title: 'Synopsis', dueDate: addDays(todayIso(), 1) });
    });

    const late = page.locator('.list-row', { hasText: 'Kildeanalyse' });
    await late.waitFor();
    assert.equal(await late.locator('.row-line').innerText(), 'Historie · STX 3.G');
    const pill = late.locator('.due-pill');
    assert.equal(await pill.innerText(), 'I går');
    const colours = await pill.evaluate((element) => {
      const style = getComputedStyle(element);
      return { background: style.backgroundColor, text: style.color };
    });
    assert.deepEqual(colours, { background: 'rgba(220, 88, 72, 0.15)', text: 'rgb(220, 88, 72)' });
    assert.equal(await page.locator('.list-row', { hasText: 'Synopsis' }).locator('.due-pill').innerText(), 'I morgen');

    // The deadline of tomorrow is in the next two weeks; yesterday's is not.
    const agenda = page.locator('section', { has: page.getByRole('heading', { name: 'De næste 14 dage' }) });
    await agenda.locator('.agenda-row', { hasText: 'Synopsis' }).waitFor();
    assert.equal(await agenda.locator('.agenda-row', { hasText: 'Kildeanalyse' }).count(), 0);

    await page.goto(`${baseUrl}#/subjects`);
    await page.locator('.subject-tile', { hasText: 'Historie' }).getByText('0 noter · 2 opgaver').waitFor();
    await (await subjectMenu(page, 'Historie')).getByRole('menuitem', { name: 'Slet fag…' }).click();
    const confirm = page.getByRole('dialog', { name: 'Slet “Historie” permanent?' });
    assert.equal(
      await confirm.locator('.confirm-body').innerText(),
      'Dette sletter 0 mapper, 2 noter og 2 opgaver permanent. Arkivér i stedet, hvis du vil beholde indholdet.',
    );
  });
});
