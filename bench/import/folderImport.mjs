// A school folder of 1,000 files (about 300 MB: 800 PDFs and pictures, 100
// Word files, 50 workbooks, 50 text files in ten subject folders) imported
// in the real window through the dialog, in mode many, then again.
//
//   node bench/import/folderImport.mjs   (TAVRUN_BINARY picks the app)
//
// Floors, measured in the same run: `cp -r` of the same folder on the same
// disk plus the same Word and Excel conversions timed on their own in the
// same window (the import's total goal: ≤ 3× that); the web process's
// memory at idle before the import (goal: the peak during the import stays
// ≤ 300 MB above it); the host's listing of the folder, which any run makes
// (the second run's goal: ≤ 2 s); the longest gap of a 10 ms page timer
// while the page idles, beside the longest during the import (goal ≤ 100 ms).
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { Document, Packer, Paragraph } from 'docx';
import { strToU8, zipSync } from 'fflate';
import { startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { clickText } from '../../tests/desktop/elements.mjs';
import { withData } from '../../tests/desktop/seed.mjs';
import { longestGap, WATCH_GAPS } from '../pageGap.mjs';
import { seededRandom } from '../stats.mjs';
import { rss, webProcessOf } from '../../tests/desktop/webProcess.mjs';

const SUBJECTS = ['Dansk', 'Matematik', 'Engelsk', 'Historie', 'Biologi', 'Fysik', 'Kemi', 'Samfundsfag', 'Musik', 'Idræt'];
const MB = 1024 * 1024;

function workbook(rows) {
  const sheet = (n) =>
    `<worksheet><sheetData>${Array.from({ length: rows }, (_, r) => `<row r="${r + 1}"><c r="A${r + 1}"><v>${r * n}</v></c><c r="B${r + 1}" t="inlineStr"><is><t>Række ${r}</t></is></c></row>`).join('')}</sheetData></worksheet>`;
  return zipSync({
    'xl/workbook.xml': strToU8('<workbook><sheets><sheet name="Opgaver" sheetId="1" r:id="rId1"/><sheet name="Svar" sheetId="2" r:id="rId2"/></sheets></workbook>'),
    'xl/_rels/workbook.xml.rels': strToU8('<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>'),
    'xl/worksheets/sheet1.xml': strToU8(sheet(1)),
    'xl/worksheets/sheet2.xml': strToU8(sheet(2)),
  });
}

async function makeFolder(root) {
  const random = seededRandom(7);
  const word = await Packer.toBuffer(
    new Document({ sections: [{ children: Array.from({ length: 40 }, (_, at) => new Paragraph(`Afsnit ${at}: Blicher skrev om heden og om mennesker, der levede der.`)) }] }),
  );
  const sheets = workbook(300);
  let bytes = 0;
  for (const [at, subject] of SUBJECTS.entries()) {
    const folder = path.join(root, subject);
    await mkdir(path.join(folder, 'Uge 1'), { recursive: true });
    for (let n = 0; n < 80; n++) {
      // Sizes between 0.1 and 0.65 MB, 300 MB in all; random bytes, so nothing compresses them.
      const size = Math.round((0.1 + random() * 0.55) * MB);
      const png = n % 2 === 1;
      const head = png ? Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]) : Buffer.from('%PDF-1.4\n');
      await writeFile(path.join(folder, n % 3 ? 'Uge 1' : '', `${png ? 'billede' : 'noter'} ${at}-${n}.${png ? 'png' : 'pdf'}`), Buffer.concat([head, randomBytes(size)]));
      bytes += size;
    }
    for (let n = 0; n < 10; n++) await writeFile(path.join(folder, `Opgave ${n}.docx`), word);
    for (let n = 0; n < 5; n++) await writeFile(path.join(folder, 'Uge 1', `Regneark ${n}.xlsx`), sheets);
    for (let n = 0; n < 5; n++) await writeFile(path.join(folder, `Huskeliste ${n}.txt`), `Husk ${n}\n\nLæs kapitel ${n} til på mandag.`);
    bytes += 10 * word.length + 5 * sheets.length;
  }
  return bytes;
}

const fmt = (value, unit) => (unit === 'MB' ? `${(value / MB).toFixed(0).padStart(6)} MB` : `${value.toFixed(0).padStart(6)} ms`);
function row(label, figure, floor, goal, unit = 'ms', kind = 'ratio') {
  const met = kind === 'ratio' ? figure <= goal * floor : figure <= goal;
  const goalText = kind === 'ratio' ? `≤ ${goal}× floor` : `≤ ${fmt(goal, unit).trim()}`;
  console.log(`${label.padEnd(26)}${fmt(figure, unit)}   floor ${fmt(floor, unit)}   ratio ${(figure / floor).toFixed(2)}×   goal ${goalText}: ${met ? 'met' : 'NOT met'}`);
}

const scratch = await mkdtemp(path.join(os.tmpdir(), 'tavrun-bench-import-'));
const skole = path.join(scratch, 'Skole');
const display = await startDisplay();
let app;
try {
  const bytes = await makeFolder(skole);
  let started = performance.now();
  execFileSync('cp', ['-r', skole, path.join(scratch, 'kopi')]);
  const copyMs = performance.now() - started;
  await rm(path.join(scratch, 'kopi'), { recursive: true, force: true });

  app = await startApp(display, { args: [`--test-open-folder=${skole}`] });
  const web = await webProcessOf((await app.pids())[0]);
  await withData(app, `
    const education = await data.createEducation('Gymnasium');
    await data.createYear(education, '1.g');`);

  const importOnce = async () => {
    await app.execute(`location.hash = '#/subjects';`);
    await clickText(app, 'button', 'Importér mapper');
    await clickText(app, '[role=dialog] button', 'Vælg mappe');
    await waitFor(() => app.execute(`return document.querySelectorAll('label.import-mode').length === 2;`), { what: 'the preview', timeout: 60_000 });
    await app.execute(`document.querySelectorAll('label.import-mode')[1].querySelector('input').click();`);
    await clickText(app, '[role=dialog] button', 'Importér 1000 filer');
    const begun = performance.now();
    let peak = 0;
    const result = await waitFor(
      async () => {
        peak = Math.max(peak, await rss(web));
        return app.execute(`return document.querySelector('[data-testid=import-result-text]')?.textContent ?? null;`);
      },
      { what: 'the result', timeout: 30 * 60_000, interval: 100 },
    );
    const ms = performance.now() - begun;
    const gap = await longestGap(app);
    await clickText(app, '[role=dialog] button', 'Se mine noter');
    return { ms, peak, gap, result };
  };

  await new Promise((resolve) => setTimeout(resolve, 3000));
  const idle = await rss(web);
  await app.execute(WATCH_GAPS);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const idleGap = await longestGap(app);
  await app.execute(WATCH_GAPS);
  const first = await importOnce();
  await app.execute(WATCH_GAPS);
  const second = await importOnce();

  // The same conversions alone: each Word file and workbook the import stored, converted again.
  const conversionsMs = await withData(app, `
    const { docxToDocument, xlsxToSheets } = await window.__TAVRUN_AUTOMATION__.loadConversions();
    const rows = await data.query("SELECT * FROM attachment WHERE file_name LIKE '%.docx' OR file_name LIKE '%.xlsx'");
    const start = performance.now();
    for (const row of rows) await (row.file_name.endsWith('.docx') ? docxToDocument(row) : xlsxToSheets(row));
    return performance.now() - start;`);
  const listingMs = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const start = performance.now();
    window.__TAVRUN_IPC__.invoke('import_folder_list', { folder: arguments[0] }).then(() => done(performance.now() - start), (e) => done(-1));`, skole);

  console.log(`1000 files, ${(bytes / MB).toFixed(0)} MB, mode many; first: ${first.result} second: ${second.result}`);
  row('import, total', first.ms, copyMs + conversionsMs, 3);
  console.log(`  floor: cp -r ${copyMs.toFixed(0)} ms + conversions ${conversionsMs.toFixed(0)} ms`);
  row('web memory peak − idle', first.peak - idle, idle, 300 * MB, 'MB', 'limit');
  row('second run', second.ms, listingMs, 2000, 'ms', 'limit');
  row('longest gap', first.gap, idleGap, 100, 'ms', 'limit');
} finally {
  await app?.stop({ removeData: true });
  await display.stop();
  await rm(scratch, { recursive: true, force: true });
}
