// A subject's files and folders in the browser preview, as a student uses
// them. Groups: folders and moving a note by drag and drop with the address
// and Back; moving a folder with the dialog; attaching files and showing
// them in the viewer; deleting a folder that holds a file; a workbook made
// into sheet notes by the workspace's conversion.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { workbookFromLibreOffice } from '../libreOffice.mjs';
import { createEducation, describeInBrowser, holds, shownToasts, toastShown, waitUntilEqual } from './harness.mjs';

const card = (page) => page.getByTestId('workspace-card');
const tile = (page, name) => page.getByTestId('folder-tile').filter({ has: page.getByRole('button', { name, exact: true }) });
const hash = (page) => new URL(page.url()).hash;

// One PDF page with a line of text, written out whole so the viewer has real bytes.
const PDF = Buffer.from(
  '%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n' +
    '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n',
);
// A 1×1 red PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==',
  'base64',
);
const SVG = Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>');

/** A new student with one subject, standing in its workspace. */
async function openWorkspace(app, subject = 'Historie') {
  const page = await app.open();
  await createEducation(page, 'Gymnasium', '1.g');
  await page.goto(new URL('#/', page.url()).href);
  await page.locator('.quick-actions').getByRole('button', { name: 'Nyt fag' }).click();
  const dialog = page.getByRole('dialog', { name: 'Nyt fag' });
  await dialog.getByLabel('Navn').fill(subject);
  await dialog.getByRole('button', { name: 'Opret fag' }).click();
  await page.getByRole('heading', { level: 1, name: subject }).waitFor();
  assert.match(hash(page), /^#\/subjects\/[0-9a-f-]{36}$/);
  return page;
}

async function newFolder(page, name) {
  await page.locator('.workspace-actions').getByRole('button', { name: 'Mappe', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Ny mappe' });
  await prompt.getByLabel('Navn').fill(name);
  await prompt.getByRole('button', { name: 'Opret mappe' }).click();
  await tile(page, name).waitFor();
}

async function newNote(page, title) {
  await page.locator('.workspace-actions').getByRole('button', { name: 'Ny note' }).click();
  const dialog = page.getByRole('dialog', { name: 'Ny note' });
  await dialog.getByLabel('Titel').fill(title);
  await dialog.getByRole('button', { name: 'Opret og åbn' }).click();
  await dialog.waitFor({ state: 'detached' });
  await page.waitForURL(/#\/notes\//);
  await page.locator('.note-title-input').waitFor();
  await page.goBack();
  await card(page).getByText(title).waitFor();
}

async function attach(page, files) {
  const before = (await shownToasts(page)).filter((shown) => holds(shown, 'Fil gemt lokalt')).length;
  await page.getByTestId('workspace-file-input').setInputFiles(files);
  await toastShown(page, 'Fil gemt lokalt', { times: before + 1 });
}

describeInBrowser('folders and moves', (app) => {
  it('moves a note into a folder and back by drag and drop, with each folder in the address and Back', async () => {
    const page = await openWorkspace(app);
    await card(page).getByText('Her er tomt — endnu').waitFor();
    await newFolder(page, 'Kapitel 4');
    await newNote(page, 'Reformationen');

    await card(page).locator('.workspace-row', { hasText: 'Reformationen' }).dragTo(tile(page, 'Kapitel 4'));
    await toastShown(page, 'Note flyttet');
    await card(page).getByText('Reformationen').waitFor({ state: 'detached' });

    const root = hash(page);
    await tile(page, 'Kapitel 4').getByRole('button', { name: 'Kapitel 4', exact: true }).click();
    await card(page).getByText('Op til Alle filer').waitFor();
    assert.match(hash(page), /\?folder=[0-9a-f-]{36}$/);
    await card(page).getByText('Reformationen').waitFor();

    await page.locator('.toast').first().waitFor({ state: 'detached' });
    await card(page).locator('.workspace-row', { hasText: 'Reformationen' }).dragTo(
      page.getByRole('navigation', { name: 'Sti' }).getByRole('button', { name: 'Alle filer' }),
    );
    await toastShown(page, 'Note flyttet', { times: 2 });
    await card(page).getByText('Mappen er tom').waitFor();

    await page.goBack();
    await waitUntilEqual(() => hash(page), root, 'The address after Back');
    await card(page).getByText('Reformationen').waitFor();
  });

  it('offers neither the moved folder nor its subfolders in the move dialog', async () => {
    const page = await openWorkspace(app);
    await newFolder(page, 'Kapitel 4');
    await newFolder(page, 'Kapitel 5');
    await tile(page, 'Kapitel 5').getByRole('button', { name: 'Kapitel 5', exact: true }).click();
    await newFolder(page, 'Afsnit');
    await page.getByRole('navigation', { name: 'Sti' }).getByRole('button', { name: 'Alle filer' }).click();

    await tile(page, 'Kapitel 5').getByRole('button', { name: 'Handlinger for mappe' }).click();
    await page.getByRole('menuitem', { name: 'Flyt…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Flyt mappe' });
    await dialog.getByText('Fagets forside (ingen mappe)').waitFor();
    assert.equal(await dialog.getByLabel('Fag').count(), 0, 'the subject is fixed');
    const offered = await dialog.locator('.move-row').allInnerTexts();
    assert.ok(offered.some((text) => text.includes('Kapitel 4')), offered.join(' | '));
    assert.ok(!offered.some((text) => text.includes('Kapitel 5') || text.includes('Afsnit')), offered.join(' | '));
    await dialog.getByText('Kapitel 4').click();
    await dialog.getByRole('button', { name: 'Flyt hertil' }).click();
    await toastShown(page, 'Mappe flyttet');
    await tile(page, 'Kapitel 5').waitFor({ state: 'detached' });
    assert.equal(await tile(page, 'Kapitel 4').locator('.folder-tile-count').innerText(), '1 undermappe');
  });
});

describeInBrowser('files', (app) => {
  it('attaches a PDF and a PNG and shows both in the viewer; an SVG is not shown inside', async () => {
    const page = await openWorkspace(app);
    await attach(page, [
      { name: 'Kildeark.pdf', mimeType: 'application/pdf', buffer: PDF },
      { name: 'Kort.png', mimeType: 'image/png', buffer: PNG },
      { name: 'Figur.svg', mimeType: 'image/svg+xml', buffer: SVG },
    ]);
    await waitUntilEqual(
      async () => (await card(page).locator('.workspace-row .row-title').allInnerTexts()).join(' | '),
      'Figur.svg | Kildeark.pdf | Kort.png',
      'The files in name order',
    );

    await card(page).getByRole('button', { name: /Kildeark\.pdf/ }).click();
    let viewer = page.getByRole('dialog', { name: 'Kildeark.pdf' });
    const frame = viewer.locator('iframe[title="Kildeark.pdf"]');
    await frame.waitFor();
    assert.match(await frame.getAttribute('src'), /^blob:/);
    await viewer.getByRole('button', { name: 'Luk', exact: true }).last().click();

    await card(page).getByRole('button', { name: /Kort\.png/ }).click();
    viewer = page.getByRole('dialog', { name: 'Kort.png' });
    const image = viewer.getByRole('img', { name: 'Kort.png' });
    await image.waitFor();
    await waitUntilEqual(() => image.evaluate((img) => img.naturalWidth), 1, 'The decoded width');
    await viewer.getByRole('button', { name: 'Luk', exact: true }).last().click();

    await card(page).getByRole('button', { name: /Figur\.svg/ }).click();
    viewer = page.getByRole('dialog', { name: 'Figur.svg' });
    await viewer.getByText('Denne filtype kan ikke vises inde i TAVRUN. Åbn den i dit standardprogram.').waitFor();
  });

  it('names the file that goes with a folder before deleting it', async () => {
    const page = await openWorkspace(app);
    await newFolder(page, 'Papirer');
    await tile(page, 'Papirer').getByRole('button', { name: 'Papirer', exact: true }).click();
    await attach(page, [{ name: 'Opgave.pdf', mimeType: 'application/pdf', buffer: PDF }]);
    await card(page).getByText('Op til Alle filer').click();

    await tile(page, 'Papirer').getByRole('button', { name: 'Handlinger for mappe' }).click();
    await page.getByRole('menuitem', { name: 'Slet mappe…' }).click();
    const confirm = page.getByRole('dialog', { name: 'Slet mappen “Papirer”?' });
    const body = await confirm.innerText();
    assert.ok(!body.includes('Mappen er tom.'), body);
    assert.ok(body.includes('1 fil') && body.includes('“Opgave.pdf”'), body);
    await confirm.getByRole('button', { name: 'Slet permanent' }).click();
    await toastShown(page, 'Mappe slettet');
    await card(page).getByText('Her er tomt — endnu').waitFor();
  });

  it('makes a workbook from LibreOffice into a sheet note per sheet, the file moving onto the first', async () => {
    const workbook = await workbookFromLibreOffice({ Budget: [['Post', 'Beløb'], ['Mad', 1800.5]], Data: [['007']] });
    const page = await openWorkspace(app, 'Økonomi');
    await attach(page, [{ name: 'Regnskab.xlsx', mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: workbook }]);
    await page.locator('.workspace-actions').getByRole('button', { name: 'Lav 1 fil om til TAVRUN' }).click();
    await toastShown(page, '2 ark lavet');
    await waitUntilEqual(
      async () => (await card(page).locator('.workspace-row .row-title').allInnerTexts()).sort().join(' | '),
      'Regnskab – Budget | Regnskab – Data',
      'The sheet notes in place of the file',
    );
  });
});

describeInBrowser('attachments of a note', (app) => {
  it('stores the files it can, names the one it cannot, and puts an attached picture into the text', async () => {
    const page = await openWorkspace(app);
    await page.locator('.workspace-actions').getByRole('button', { name: 'Ny note' }).click();
    const dialog = page.getByRole('dialog', { name: 'Ny note' });
    await dialog.getByLabel('Titel').fill('Kildeanalyse');
    await dialog.getByRole('button', { name: 'Opret og åbn' }).click();
    await page.waitForURL(/#\/notes\//);
    const list = page.getByRole('region', { name: 'Vedhæftede filer' });
    await list.getByText('Gem papirer fra timen her: PDF, billeder, Word, PowerPoint …').waitFor();

    // This browser cannot decode HEIC, so that photo is refused with its reason; the others are kept.
    await page.getByTestId('attachment-input').setInputFiles([
      { name: 'Kort.png', mimeType: 'image/png', buffer: PNG },
      { name: 'Tavle.heic', mimeType: 'image/heic', buffer: Buffer.from('not really a photo') },
      { name: 'Kildeark.pdf', mimeType: 'application/pdf', buffer: PDF },
    ]);
    await toastShown(page, 'Kunne ikke vedhæfte “Tavle.heic”: Billedet kunne ikke læses her');
    await waitUntilEqual(
      async () => (await list.locator('.attachment-name').allInnerTexts()).join(' | '),
      'Kort.png | Kildeark.pdf',
      'The chips',
    );
    assert.equal(await list.getByRole('button', { name: 'Indsæt Kildeark.pdf' }).count(), 0, 'only pictures can be put in');

    const editor = page.locator('.ProseMirror');
    await list.getByRole('button', { name: 'Indsæt Kort.png' }).click();
    await editor.locator('img[data-attachment]').first().waitFor();
    // The chip's own drag data, dropped on the text (a pointer drag from the
    // chip is not started by this browser under automation; the events are dispatched).
    const dragged = await page.evaluate(() => {
      const chip = [...document.querySelectorAll('.attachment-chip')].find((c) => c.textContent.includes('Kort.png'));
      const data = new DataTransfer();
      chip.querySelector('.attachment-name').dispatchEvent(new DragEvent('dragstart', { bubbles: true, dataTransfer: data }));
      const text = document.querySelector('.ProseMirror');
      const box = text.getBoundingClientRect();
      const at = { bubbles: true, cancelable: true, dataTransfer: data, clientX: box.x + 20, clientY: box.y + 10 };
      text.dispatchEvent(new DragEvent('dragover', at));
      text.dispatchEvent(new DragEvent('drop', at));
      return [...data.types];
    });
    assert.deepEqual(dragged, ['application/x-tavrun-attachment']);
    await waitUntilEqual(() => editor.locator('img[data-attachment]').count(), 2, 'The pictures in the text');
    const ids = await editor.locator('img[data-attachment]').evaluateAll((images) => images.map((img) => img.dataset.attachment));
    assert.equal(ids[0], ids[1], 'both show the one stored picture');
    assert.equal(await list.locator('.attachment-chip').count(), 2, 'no new file was stored');
  });
});
