// Reading Excel workbooks.
//
//   npx vite-node bench/sheet/xlsxImport.bench.ts
//
// A 5,000 × 200 workbook (1M cells: numbers, shared strings, a formula
// column), zipped here, read into stored sheets as the import does (goal
// ≤ 5 s); floor: JSZip inflating the same parts. Its longest stretch between
// two pauses on the window's thread, for when no worker runs it (goal
// ≤ 100 ms; the app reads in a worker, which never holds the window),
// beside one computation of the sheet, a step the engine does not split.
// Then a 50 MB sharedStrings part, read at 25 and 50 MB (the time must grow
// linearly), and the same size of hostile text (start tags never closed);
// floor: a scan for "<si" over the same text by indexOf. Last, the check of
// 20,000 formulas that all mismatch (goal ≤ 2 s).

import JSZip from 'jszip';
import { zipSync, strToU8 } from 'fflate';
import { readWorkbookFile } from '../../ui/editors/workbookFile';
import { readWorkbook } from '../../ui/editors/sheet/workbook/readWorkbook';
import { columnName } from '../../ui/editors/sheet/cells';
import { checkFormulas } from '../../ui/editors/sheet/workbook/checkFormulas';
import { computeSheetAfresh } from '../../ui/editors/sheet/computeSheet';
import { printRow, timed, timeSync } from '../stats.mjs';

const ROWS = 5000;
const COLUMNS = 200;
const RUNS = 3;

function bigWorkbook(): Uint8Array {
  const names = Array.from({ length: COLUMNS }, (_, c) => columnName(c));
  const rows: string[] = [];
  for (let r = 1; r <= ROWS; r++) {
    const cells: string[] = [];
    for (let c = 0; c < COLUMNS; c++) {
      const ref = `${names[c]}${r}`;
      if (c === COLUMNS - 1) cells.push(`<c r="${ref}"><f>A${r}*2</f><v>${r * 2}</v></c>`);
      else if (c % 10 === 5) cells.push(`<c r="${ref}" t="s"><v>${(r + c) % 100}</v></c>`);
      else cells.push(`<c r="${ref}"><v>${c === 0 ? r : ((r * 31 + c) % 1000) / 10}</v></c>`);
    }
    rows.push(`<row r="${r}">${cells.join('')}</row>`);
  }
  const strings = Array.from({ length: 100 }, (_, i) => `<si><t>Tekst ${i}</t></si>`).join('');
  return zipSync({
    'xl/workbook.xml': strToU8('<workbook><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>'),
    'xl/_rels/workbook.xml.rels': strToU8('<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>'),
    'xl/sharedStrings.xml': strToU8(`<sst>${strings}</sst>`),
    'xl/worksheets/sheet1.xml': strToU8(`<worksheet><sheetData>${rows.join('')}</sheetData></worksheet>`),
  });
}

const workbook = bigWorkbook();
const imports: number[] = [];
const inflates: number[] = [];
let longest = 0;
let readRows: string[][] = [];
for (let run = 0; run < RUNS; run++) {
  inflates.push(
    await timed(async () => {
      const zip = await JSZip.loadAsync(workbook);
      await Promise.all(Object.values(zip.files).map((file) => file.async('string')));
    }),
  );
  let since = performance.now();
  const stretches: number[] = [];
  imports.push(
    await timed(async () => {
      const file = await readWorkbookFile(workbook, async () => {
        const now = performance.now();
        if (now - since < 20) return;
        stretches.push(now - since);
        await new Promise((resolve) => setTimeout(resolve, 0));
        since = performance.now();
      });
      stretches.push(performance.now() - since);
      if (file.sheets[0].json.length < 1_000_000) throw new Error('the workbook was not read whole');
      readRows = JSON.parse(file.sheets[0].json).rows;
    }),
  );
  longest = Math.max(longest, ...stretches);
}
printRow('1M cells', imports, inflates, 5000);
// The stretch's floor: one computation of the read sheet, a step the engine does not split.
const oneComputation = Math.min(...Array.from({ length: RUNS }, () => timeSync(() => computeSheetAfresh(readRows))));
console.log(
  `longest stretch on the window's thread ${longest.toFixed(0)} ms   floor (one computation of the sheet) ${oneComputation.toFixed(0)} ms` +
    `   ratio ${(longest / oneComputation).toFixed(1)}×   goal ≤ 100 ms: ${longest <= 100 ? 'met' : 'NOT met (the app reads in a worker)'}`,
);

const noPause = async () => {};
function sharedStringsPart(megabytes: number, hostile: boolean): string {
  const unit = hostile ? '<si <t xml:space="preserve">' : '<x:si><x:t xml:space="preserve">Tekst med mellemrum </x:t><x:rPh><x:t>x</x:t></x:rPh></x:si>';
  return `<sst>${unit.repeat(Math.ceil((megabytes * 1024 * 1024) / unit.length))}</sst>`;
}

for (const [label, megabytes, hostile] of [['25 MB', 25, false], ['50 MB', 50, false], ['hostile', 50, true]] as const) {
  const text = sharedStringsPart(megabytes, hostile);
  const parts = { names: ['xl/sharedStrings.xml'], text: (name: string) => (name === 'xl/sharedStrings.xml' ? text : null) };
  const reads: number[] = [];
  const scans: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    scans.push(
      timeSync(() => {
        let count = 0;
        for (let at = text.indexOf('<si'); at >= 0; at = text.indexOf('<si', at + 3)) count++;
        return count;
      }),
    );
    reads.push(await timed(() => readWorkbook(parts, noPause).catch(() => undefined)));
  }
  printRow(label, reads, scans, megabytes * 40);
}

// Formulas we cannot compute, each reading a range that holds the others:
// the check replaces them all, finding roots by running sums, not by
// comparing every pair. Floor: one computation of the same rows.
const UNKNOWN = 20_000;
const unknownRows = Array.from({ length: UNKNOWN / 10 }, (_, r) => Array.from({ length: 10 }, () => `=NOPE(A1:J${UNKNOWN / 10})`));
const unknownFormulas = unknownRows.flatMap((row, r) => row.map((_, c) => ({ row: r, col: c, cached: r + c, cachedInput: String(r + c) })));
const checks: number[] = [];
const computes: number[] = [];
for (let run = 0; run < RUNS; run++) {
  computes.push(timeSync(() => computeSheetAfresh(unknownRows)));
  const rows = unknownRows.map((row) => [...row]);
  checks.push(timeSync(() => checkFormulas(rows, unknownFormulas)));
  if (rows[5][5] !== '10') throw new Error('the check kept a formula it cannot compute');
}
printRow('20k wrong', checks, computes, 2000);
