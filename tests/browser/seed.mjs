// A new student's first steps in the preview, as the tests start from them:
// an education with its first year and one subject, then notes in it; or the
// same made at once through the page's own data layer.

/**
 * A fresh page with one education (STX, 1.G) and the subject `subject`, made
 * through the welcome card and "Nyt fag". `init` runs before any page script;
 * `beforeLoad(page)` runs before the preview is opened (e.g. to route requests).
 */
export async function startWithSubject(app, subject, { init, beforeLoad } = {}) {
  const page = await app.newPage({ init });
  if (beforeLoad) await beforeLoad(page);
  await page.goto(app.url);
  await page.waitForFunction(() => document.documentElement.dataset.rendered === 'true');
  await page.locator('.welcome-card').getByRole('button', { name: 'Tilføj uddannelse' }).click();
  const education = page.getByRole('dialog', { name: 'Tilføj uddannelse' });
  await education.getByLabel('Navn på uddannelse').fill('STX');
  await education.getByLabel('Første skoleår').fill('1.G');
  await education.getByRole('button', { name: 'Opret uddannelse' }).click();
  await education.waitFor({ state: 'detached' });
  await page.locator('.quick-actions').getByRole('button', { name: 'Nyt fag' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nyt fag' });
  await dialog.getByLabel('Navn').fill(subject);
  await dialog.getByRole('button', { name: 'Opret fag' }).click();
  await dialog.waitFor({ state: 'detached' });
  return page;
}

/** Makes a note through the home page's "Ny note" and waits for its editor; answers the note's address. */
export async function newNote(page, title) {
  await page.goto(new URL('#/', page.url()).href);
  await page.locator('.quick-actions').getByRole('button', { name: 'Ny note' }).click();
  const dialog = page.getByRole('dialog', { name: 'Ny note' });
  await dialog.getByLabel('Titel').fill(title);
  await dialog.getByRole('button', { name: 'Opret og åbn' }).click();
  await dialog.waitFor({ state: 'detached' });
  await page.locator('.ProseMirror').waitFor();
  return page.url();
}

/** Runs a data operation in the page (the preview exposes them to automation). */
export function data(page, name, ...args) {
  return page.evaluate(
    async ([op, values]) => (await window.__TAVRUN_AUTOMATION__.loadData())[op](...values),
    [name, args],
  );
}
