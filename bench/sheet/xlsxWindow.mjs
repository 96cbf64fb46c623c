// A 5,000 × 200 workbook (1M cells, zipped here) made into a sheet note in
// the real window: "Lav til TAVRUN-ark" in the file viewer until the page
// is sent to the new note, with the longest gap between ticks of a 10 ms
// timer on the page meanwhile (how long the window was held at most).
//
//   node bench/sheet/xlsxWindow.mjs [runs]   (TAVRUN_BINARY picks the app)
//
// Floors, measured in the same window: the import's time beside one save of
// a note with the same content through the page's data layer (a write any
// import makes); the longest gap beside the same timer's while the page
// only idles as long, and the gap during that one save (what the write
// alone holds). Goals: import ≤ 5 s, longest gap ≤ 100 ms. Shown besides,
// not the import's: the gap while the file's text is read for search once it
// is attached, and while the viewer opens and draws that text.
import { strToU8, zipSync } from 'fflate';
import { startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { clickText } from '../../tests/desktop/elements.mjs';
import { withData } from '../../tests/desktop/seed.mjs';
import { longestGap, WATCH_GAPS } from '../pageGap.mjs';
import { percentile } from '../stats.mjs';

const runs = Number(process.argv[2] ?? 3);
const ROWS = 5000;
const COLUMNS = 200;

function column(c) {
  let name = '';
  for (let n = c + 1; n > 0; n = Math.floor((n - 1) / 26)) name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  return name;
}

function workbook() {
  const rows = [];
  for (let r = 1; r <= ROWS; r++) {
    const cells = [];
    for (let c = 0; c < COLUMNS; c++) {
      const ref = `${column(c)}${r}`;
      cells.push(c === COLUMNS - 1 ? `<c r="${ref}"><f>A${r}*2</f><v>${r * 2}</v></c>` : `<c r="${ref}"><v>${c === 0 ? r : ((r * 31 + c) % 1000) / 10}</v></c>`);
    }
    rows.push(`<row r="${r}">${cells.join('')}</row>`);
  }
  return zipSync({
    'xl/workbook.xml': strToU8('<workbook><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>'),
    'xl/_rels/workbook.xml.rels': strToU8('<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>'),
    'xl/worksheets/sheet1.xml': strToU8(`<worksheet><sheetData>${rows.join('')}</sheetData></worksheet>`),
  });
}

// A 10 ms timer on the page that keeps its longest gap, and the moment (and
// gap so far) the page is sent to the new note, before that page draws: the
// sheet's stand-in view is not the import's work.
const WATCH = `
  ${WATCH_GAPS}
  window.__sent = null;
  const push = history.pushState.bind(history);
  history.pushState = (...args) => {
    window.__sent ??= { at: performance.now(), gap: window.__gap };
    return push(...args);
  };`;

const ms = (value) => `${value.toFixed(0).padStart(6)} ms`;
const row = (label, figure, floor, goal) =>
  console.log(`${label.padEnd(22)}${ms(figure)}   floor ${ms(floor)}   ratio ${(figure / floor).toFixed(1)}×   goal ≤ ${goal} ms: ${figure <= goal ? 'met' : 'NOT met'}`);

const display = await startDisplay();
const app = await startApp(display);
try {
  const base64 = Buffer.from(workbook()).toString('base64');
  const subjectId = await withData(app, `
    const education = await data.createEducation('Hhx');
    const year = await data.createYear(education, '1.g');
    return data.createSubject(year, 'Økonomi', 'mint', 'bio');`);
  const imports = [];
  const gaps = [];
  const saves = [];
  const idleGaps = [];
  const saveGaps = [];
  const viewerGaps = [];
  const textGaps = [];
  for (let run = 0; run < runs; run++) {
    const name = `Stor ${run + 1}.xlsx`;
    const fileId = await withData(app, `
      const bytes = Uint8Array.from(atob(args[0]), (char) => char.charCodeAt(0));
      return (await data.addAttachment('subject', args[1], new File([bytes], args[2]))).id;`, base64, subjectId, name);
    // The file's text for search is read on the page once it is stored; that is not the import's work.
    await app.execute(WATCH);
    await waitFor(
      () => withData(app, `return (await data.query('SELECT status FROM attachment_text WHERE attachment_id = ?', [args[0]])).length > 0;`, fileId),
      { what: 'the file\'s text read for search', timeout: 120_000 },
    );
    textGaps.push(await app.execute('return window.__gap;'));
    await app.execute(`location.hash = '#/subjects/${subjectId}';`);
    await waitFor(() => app.execute('return document.querySelector(".workspace-actions") !== null;'), { what: 'the workspace' });
    await app.execute(WATCH);
    await clickText(app, '.workspace-row-main .row-title', name);
    // The viewer draws the file's whole text; that is not the import's work.
    await waitFor(() => app.execute('return document.querySelector(".viewer-text-block") !== null;'), { what: 'the file\'s text in the viewer', timeout: 60_000 });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    viewerGaps.push(await longestGap(app));
    await app.execute(WATCH);
    const start = await app.execute('return performance.now();');
    await clickText(app, '[role=dialog] button', 'Lav til TAVRUN-ark');
    const sent = await waitFor(
      () => app.execute('return /^#\\/notes\\//.test(location.hash) ? window.__sent : null;'),
      { what: 'the new sheet note', timeout: 120_000, interval: 20 },
    );
    imports.push(sent.at - start);
    gaps.push(sent.gap);
    const noteId = await app.execute('return location.hash.slice("#/notes/".length);');

    // The floors: the same content saved once (away from the note, whose page
    // would read and show it again), and the timer while the page idles as long.
    await app.execute(`location.hash = '#/subjects/${subjectId}';`);
    await waitFor(() => app.execute('return document.querySelector(".workspace-actions") !== null;'), { what: 'the workspace' });
    saves.push(
      await withData(app, `
        const [row] = await data.query('SELECT content_json AS json, content_text AS text FROM note WHERE id = ?', [args[0]]);
        ${WATCH}
        const start = performance.now();
        await data.saveNoteContent(args[0], row.json, row.text);
        return performance.now() - start;`, noteId),
    );
    saveGaps.push(await longestGap(app));
    await app.execute(WATCH);
    await new Promise((resolve) => setTimeout(resolve, imports.at(-1)));
    idleGaps.push(await longestGap(app));
  }
  console.log(`${ROWS} × ${COLUMNS} cells, ${base64.length * 0.75 >> 10} KB zipped, ${runs} runs (p95)`);
  row('import', percentile(imports, 0.95), percentile(saves, 0.95), 5000);
  row('longest gap', percentile(gaps, 0.95), percentile(idleGaps, 0.95), 100);
  row('  gap in the save alone', percentile(saveGaps, 0.95), percentile(idleGaps, 0.95), 100);
  row('gap reading its text', percentile(textGaps, 0.95), percentile(idleGaps, 0.95), 100);
  row('gap opening the viewer', percentile(viewerGaps, 0.95), percentile(idleGaps, 0.95), 100);
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}
