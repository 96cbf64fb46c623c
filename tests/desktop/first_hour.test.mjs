// A new student's first start in the real window: the guide's "Importér
// mapper" brings in a school folder (a Word file and a workbook become a
// document and a sheet) while the guide waits on its step; the guide then
// finishes, and after a new start the imported notes are there.
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { Document, Packer, Paragraph } from 'docx';
import { strToU8, zipSync } from 'fflate';

import { clickText, elementWithText } from './elements.mjs';
import { makeDataHome, startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';

const shared = sharedDisplay('tavrun-first-hour-');

const GUIDE = '[role=dialog][aria-label="Guide"]';
const IMPORT = '[role=dialog]:not([aria-label="Guide"])';
const shows = (app, css, text) =>
  app.execute('return [...document.querySelectorAll(arguments[0])].some((d) => d.innerText.includes(arguments[1]));', css, text);

// A workbook of one sheet, as small as another program may write it.
const WORKBOOK = {
  '[Content_Types].xml': `<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>`,
  '_rels/.rels': `<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>`,
  'xl/workbook.xml': `<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Ark1" sheetId="1" r:id="rId1"/></sheets></workbook>`,
  'xl/_rels/workbook.xml.rels': `<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>`,
  'xl/worksheets/sheet1.xml': `<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>1.5</v></c><c r="B1"><f>A1*2</f><v>3</v></c></row></sheetData></worksheet>`,
};

test('the guide imports a school folder above itself, stays on its step, and the notes are there after a new start', async () => {
  const skole = path.join(shared.scratch, 'Skole');
  await mkdir(path.join(skole, 'Dansk'), { recursive: true });
  await mkdir(path.join(skole, 'Matematik'), { recursive: true });
  const word = new Document({ sections: [{ children: [new Paragraph({ text: 'Digtet handler om havet.' })] }] });
  await writeFile(path.join(skole, 'Dansk', 'Analyse.docx'), await Packer.toBuffer(word));
  await writeFile(path.join(skole, 'Matematik', 'Målinger.xlsx'), zipSync(Object.fromEntries(Object.entries(WORKBOOK).map(([k, v]) => [k, strToU8(v)]))));

  const dataHome = await makeDataHome();
  const first = await startApp(shared.display, { dataHome, firstStart: true, args: [`--test-open-folder=${skole}`] });
  try {
    await waitFor(() => shows(first, GUIDE, 'Velkommen!'), { what: 'the guide' });
    await clickText(first, `${GUIDE} button`, 'Kom i gang');
    await first.session.sendKeys(await elementWithText(first, `${GUIDE} input[placeholder="Fx STX, 9. klasse eller Jura"]`), 'STX');
    await first.session.sendKeys(await elementWithText(first, `${GUIDE} input[placeholder="Fx 1.g, 2026/27 eller 1. semester"]`), '1.g');
    await clickText(first, `${GUIDE} button`, 'Næste');
    await waitFor(() => shows(first, GUIDE, 'Hvilke fag har du?'), { what: 'the subject step' });

    await clickText(first, `${GUIDE} button`, 'Importér mapper');
    await clickText(first, `${IMPORT} button`, 'Vælg mappe');
    await waitFor(() => shows(first, IMPORT, 'Skole · 2 filer'), { what: 'the folder preview' });
    await first.execute('document.querySelectorAll(arguments[0] + \' input[type="radio"]\')[1].click();', IMPORT);
    await waitFor(() => shows(first, IMPORT, 'Dansk · 1 fil'), { what: 'a subject for each folder' });
    await clickText(first, `${IMPORT} button`, 'Importér 2 filer');
    await waitFor(() => shows(first, IMPORT, 'Færdig: 1 dokument og 1 ark er lagt ind.'), { what: 'the import result', timeout: 60000 });
    await clickText(first, `${IMPORT} button`, 'Se mine noter');

    await waitFor(() => shows(first, GUIDE, 'Hvilke fag har du?'), { what: 'the guide on its step' });
    await clickText(first, `${GUIDE} button`, 'Næste');
    await clickText(first, `${GUIDE} button`, 'Gå til TAVRUN');
    await waitFor(async () => !(await first.execute('return !!document.querySelector(arguments[0]);', GUIDE)), { what: 'the guide to close' });
  } finally {
    await first.stop();
  }

  const second = await startApp(shared.display, { dataHome });
  try {
    assert.equal(await second.execute('return !!document.querySelector(arguments[0]);', GUIDE), false);
    await second.execute(`location.hash = '#/subjects';`);
    await waitFor(
      () => second.execute('const main = document.querySelector("main")?.innerText ?? ""; return /Dansk\\s+1 note/.test(main) && /Matematik\\s+1 note/.test(main);'),
      { what: 'both subjects with their imported note' },
    );
  } finally {
    await second.stop({ removeData: true });
  }
});
