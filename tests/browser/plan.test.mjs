// The plan page in the browser preview, on a fixed day (Monday 30 November
// 2026), as a student uses it: a study plan laid towards a due date and seen
// in the grid; an overdue deadline ticked handed in and back.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser, toastShown, waitForShell } from './harness.mjs';
import { data } from './seed.mjs';

const TODAY = new Date(2026, 10, 30, 10, 0);

/** A student with STX, 1.G and Dansk, active, on the fixed day; the page at `hash`. */
async function student(app, hash) {
  const page = await app.newPage();
  await page.clock.install({ time: TODAY });
  await page.goto(app.url);
  await page.waitForFunction(() => document.documentElement.dataset.rendered === 'true');
  const educationId = await data(page, 'createEducation', 'STX');
  const yearId = await data(page, 'createYear', educationId, '1.G');
  await data(page, 'setActiveYear', yearId);
  const subjectId = await data(page, 'createSubject', yearId, 'Dansk', 'sky', 'book');
  await page.goto(`${app.url}#${hash}`);
  await waitForShell(page);
  return { page, educationId, subjectId };
}


describeInBrowser('the plan page', (app) => {
  it('lays a study plan towards a due date and shows its blocks in the grid', async () => {
    const { page, subjectId } = await student(app, '/plan');
    await data(page, 'createAssignment', { subjectId, title: 'Novelleanalyse', dueDate: '2026-12-11' });
    const grid = page.getByRole('grid', { name: 'November 2026' });
    await grid.waitFor();
    assert.equal(await grid.getByRole('row').nth(1).getByRole('rowheader').innerText(), '44');

    await page.getByRole('button', { name: 'Lav studieplan' }).click();
    const dialog = page.getByRole('dialog', { name: 'Lav en studieplan' });
    await dialog.getByLabel('Frem mod').waitFor();
    assert.equal(
      await dialog.getByLabel('Frem mod').evaluate((select) => select.selectedOptions[0].textContent),
      'Aflevering: Novelleanalyse — fredag 11. december',
    );
    await dialog.getByLabel('Antal studieblokke').fill('3');
    const start = dialog.getByRole('textbox', { name: 'Start fra', exact: true });
    await start.fill('01.12.2026');
    await start.press('Tab');
    assert.deepEqual(await dialog.locator('.study-plan-preview li').allInnerTexts(), [
      'onsdag 2. december kl. 16:00–17:00',
      'mandag 7. december kl. 16:00–17:00',
      'onsdag 9. december kl. 16:00–17:00',
    ]);
    await dialog.getByRole('button', { name: 'Læg 3 blokke i kalenderen' }).click();
    await toastShown(page, 'Studieplanen er lagt i kalenderen');
    await dialog.waitFor({ state: 'detached' });

    await page.getByRole('button', { name: 'Næste måned' }).click();
    const december = page.getByRole('grid', { name: 'December 2026' });
    const day = december.getByRole('gridcell', { name: 'mandag 7. december, 1 i kalenderen' });
    assert.equal(await day.locator('.month-item-title').innerText(), 'Forberedelse 2/3: Novelleanalyse');
    await december.getByRole('gridcell', { name: 'fredag 11. december, 1 i kalenderen' }).waitFor();
  });

  it('ticks an overdue deadline handed in, and back', async () => {
    const { page, subjectId } = await student(app, '/plan');
    await data(page, 'createAssignment', { subjectId, title: 'Digtanalyse', dueDate: '2026-11-20' });
    const overdue = page.locator('section').filter({ has: page.getByRole('heading', { name: 'Overskredne afleveringer' }) });
    await overdue.getByText('Digtanalyse').waitFor();
    await overdue.getByRole('button', { name: 'Markér som afleveret' }).click();
    await overdue.waitFor({ state: 'detached' });

    // Handed in, it stays in the grid, struck through; choosing its day shows it to tick back.
    const cell = page.getByRole('gridcell', { name: 'fredag 20. november, 1 i kalenderen' });
    await cell.locator('.month-item.is-done').waitFor();
    await cell.click();
    await page.getByRole('heading', { name: 'fredag 20. november' }).waitFor();
    await page.getByRole('button', { name: 'Markér som ikke færdig' }).click();
    await page.getByRole('button', { name: 'Markér som afleveret' }).waitFor();
    const [assignment] = await data(page, 'listAssignments', {});
    assert.equal(assignment.status, 'active');
  });

  it('adds an event with a double click on a day', async () => {
    const { page } = await student(app, '/plan');
    await page.getByRole('gridcell', { name: 'torsdag 3. december' }).dblclick();
    const dialog = page.getByRole('dialog', { name: 'Tilføj til kalenderen' });
    await dialog.getByLabel('Titel').fill('Mundtlig eksamen i dansk');
    await dialog.getByLabel('Titel').press('Enter');
    await toastShown(page, 'Tilføjet til kalenderen');
    await page.getByRole('gridcell', { name: 'torsdag 3. december, 1 i kalenderen' }).waitFor();
  });
});
