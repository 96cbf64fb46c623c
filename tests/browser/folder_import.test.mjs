// The folder import in the browser preview, from the subjects page. Groups:
// a folder chosen in the page's own folder chooser, imported as many
// subjects; a zip file with an old Windows name, imported as one subject.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, it } from 'node:test';
import { zipSync } from 'fflate';
import { createEducation, describeInBrowser } from './harness.mjs';

let scratch;
before(async () => {
  scratch = await mkdtemp(path.join(os.tmpdir(), 'tavrun-folder-import-'));
});
after(() => rm(scratch, { recursive: true, force: true }));

async function openImport(app) {
  const page = await app.open();
  await createEducation(page, 'Gymnasium', '1.g');
  await page.goto(new URL('#/subjects', page.url()).href);
  await page.getByRole('button', { name: 'Importér mapper' }).click();
  return { page, dialog: page.getByRole('dialog', { name: 'Importér dine noter' }) };
}

const sidebarSubjects = (page) => page.locator('.sidebar-subject').allTextContents();

describeInBrowser('folder import', (app) => {
  it('imports a chosen folder as one subject per folder inside it', async () => {
    const skole = path.join(scratch, 'Skole');
    await mkdir(path.join(skole, 'Dansk'), { recursive: true });
    await mkdir(path.join(skole, 'Matematik'), { recursive: true });
    await writeFile(path.join(skole, 'Dansk', 'Noter.txt'), 'Første linje');
    await writeFile(path.join(skole, 'Matematik', 'Formler.pdf'), '%PDF-1.4\n%%EOF\n');
    await writeFile(path.join(skole, '.DS_Store'), 'finder');
    const { page, dialog } = await openImport(app);
    await dialog.getByTestId('import-folder-input').setInputFiles(skole);
    await dialog.getByLabel('Hver mappe inde i den er et fag (fx “Skole” med Dansk, Matematik …)').check();
    await dialog.getByRole('button', { name: 'Importér 2 filer' }).click();
    await dialog.getByText('Færdig: 1 dokument og 1 fil er lagt ind.').waitFor();
    await dialog.getByRole('button', { name: 'Se mine noter' }).click();
    assert.equal(new URL(page.url()).hash, '#/subjects');
    await page.locator('.sidebar-subject', { hasText: 'Matematik' }).waitFor();
    assert.deepEqual((await sidebarSubjects(page)).map((name) => name.trim()), ['Dansk', 'Matematik']);
  });

  it('imports a zip file into one subject, its code page 865 name read as Ø', async () => {
    const raw = zipSync({ 'Fysik/#velser.txt': new TextEncoder().encode('Ohms lov') });
    // The placeholder stands twice in the archive: in the entry's header and in the directory.
    let patched = 0;
    for (let found; (found = Buffer.from(raw).indexOf('#velser')) >= 0; patched++) raw[found] = 157;
    assert.equal(patched, 2);
    const zip = path.join(scratch, 'fysik.zip');
    await writeFile(zip, raw);
    const { page, dialog } = await openImport(app);
    await dialog.getByTestId('import-zip-input').setInputFiles(zip);
    assert.equal(await dialog.getByLabel('Navn på det nye fag').inputValue(), 'Fysik');
    await dialog.getByRole('button', { name: 'Importér 1 fil' }).click();
    await dialog.getByText('Færdig: 1 dokument er lagt ind.').waitFor();
    await dialog.getByRole('button', { name: 'Se mine noter' }).click();
    await page.getByRole('heading', { level: 1, name: 'Fysik' }).waitFor();
    await page.getByTestId('workspace-card').getByText('Øvelser').waitFor();
  });
});
