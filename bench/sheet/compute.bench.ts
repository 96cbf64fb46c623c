// The sheet engine on big sheets.
//
//   npx vite-node bench/sheet/compute.bench.ts
//
// A sheet of 5,000 rows × 10 columns: names, numbers, Danish number texts, a
// running total =SUM($B$2:B2) down column C, =HVIS and =AFRUND per row, and
// =SUM.HVIS / =TÆL.HVIS over whole columns in a summary row. Goals:
// computeSheet of the whole sheet ≤ 100 ms; the sheet computed again after
// one changed cell ≤ 20 ms; serializeSheet right after a computation ≤ 50 ms.
// Then 100,000 formula cells, and one SUM over a 200,000-cell range.
// "whole" computes from nothing; "one cell" is computeSheet after an edit,
// which computes again only what depends on the changed cell.
// Each floor is a plain loop doing the same arithmetic over the same numbers
// (and, for the save, JSON.stringify of the same rows), measured in this run.

import { computeSheet, computeSheetAfresh } from '../../ui/editors/sheet/computeSheet';
import { serializeSheet } from '../../ui/editors/sheet/sheetContent';
import { printRow, seededRandom, timeSync } from '../stats.mjs';

const ROWS = 5000;
const RUNS = 15;
const rand = seededRandom(20270103);
const names = ['Anna', 'Bo', 'Cæcilie', 'Dorthe', 'Emil', 'Frej', 'Gry', 'Hans', 'Ib', 'Jørn'];
const groups = ['x', 'y', 'xy', 'z'];

const numbers = Array.from({ length: ROWS }, () => Math.round(rand() * 10000) / 100);
const extra = Array.from({ length: ROWS }, () => Math.round(rand() * 1000) / 10);
const group = Array.from({ length: ROWS }, (_, i) => groups[i % groups.length]);

function bigSheet(): string[][] {
  const rows: string[][] = [['Navn', 'Tal', 'Løbende', 'Niveau', 'Tredjedel', 'Ekstra', 'Gruppe', 'Sum', 'Note', 'Kode']];
  for (let i = 0; i < ROWS; i++) {
    const r = i + 2;
    rows.push([
      names[i % names.length],
      String(numbers[i]).replace('.', ','),
      `=SUM($B$2:B${r})`,
      `=HVIS(B${r}>50;"høj";"lav")`,
      `=AFRUND(C${r}/3;2)`,
      String(extra[i]).replace('.', ','),
      group[i],
      `=B${r}*2+F${r}`,
      `række ${r}`,
      `K${i % 97}`,
    ]);
  }
  const last = ROWS + 1;
  rows.push([
    'I alt',
    `=SUM.HVIS($G$2:$G$${last};"x";$B$2:$B$${last})`,
    `=TÆL.HVIS($G$2:$G$${last};"x*")`,
    `=SUM.HVIS($G$2:$G$${last};"<>z";$F$2:$F$${last})`,
    `=TÆL.HVIS($B$2:$B$${last};">50")`,
    `=MIDDEL($B$2:$B$${last})`,
  ]);
  return rows;
}

/** The same work by hand: running totals, comparisons, rounding, products and the criteria counts. */
function floorLoop(): number {
  let running = 0;
  let check = 0;
  const parsed = numbers.map((_, i) => Number(String(numbers[i]).replace(',', '.')));
  const parsedExtra = extra.map((_, i) => Number(String(extra[i]).replace(',', '.')));
  for (let i = 0; i < ROWS; i++) {
    running += parsed[i];
    const level = parsed[i] > 50 ? 'høj' : 'lav';
    const third = Math.round((running / 3) * 100) / 100;
    check += third + parsed[i] * 2 + parsedExtra[i] + level.length;
  }
  let sumX = 0;
  let countX = 0;
  let notZ = 0;
  let above = 0;
  for (let i = 0; i < ROWS; i++) {
    if (group[i] === 'x') sumX += parsed[i];
    if (group[i].startsWith('x')) countX += 1;
    if (group[i] !== 'z') notZ += parsedExtra[i];
    if (parsed[i] > 50) above += 1;
  }
  return check + sumX + countX + notZ + above + running / ROWS;
}

/** A copy with one number changed: what an editor computes after a commit. */
function edited(rows: string[][], seed: number): string[][] {
  const copy = rows.slice();
  const r = 2 + (seed % (ROWS - 2));
  copy[r] = rows[r].slice();
  copy[r][1] = String(seed % 100);
  return copy;
}

const base = bigSheet();
const coldStart = performance.now();
computeSheetAfresh(base);
console.log(`5,000 × 10 sheet, first computation (formulas parsed): ${(performance.now() - coldStart).toFixed(1)} ms`);

const floors = Array.from({ length: RUNS }, () => timeSync(floorLoop));
const whole = Array.from({ length: RUNS }, () => timeSync(() => computeSheetAfresh(base)));
printRow('whole', whole, floors, 100);

let current = base;
computeSheet(current);
// Edits land anywhere in the sheet; one near the top changes every running total below it.
const EDITS = 60;
const oneCell = Array.from({ length: EDITS }, () => {
  current = edited(current, Math.floor(rand() * ROWS));
  return timeSync(() => computeSheet(current));
});
const oneCellFloor = Array.from({ length: EDITS }, () => timeSync(floorLoop));
printRow('one cell', oneCell, oneCellFloor, 20);

const sheet = { rows: current, widths: {}, fmt: {}, charts: [] };
const saves = Array.from({ length: RUNS }, () => timeSync(() => serializeSheet(sheet)));
const stringify = Array.from({ length: RUNS }, () => timeSync(() => JSON.stringify({ v: 1, rows: current, widths: {} })));
printRow('save', saves, stringify, 50);

// 100,000 formula cells: each adds its neighbour and multiplies.
const FORMULAS = 100_000;
const wide: string[][] = [];
for (let r = 0; r < FORMULAS / 10; r++) {
  wide.push(Array.from({ length: 10 }, (_, c) => (c === 0 ? String(r % 50) : `=${String.fromCharCode(64 + c)}${r + 1}*2+1`)));
}
const wideTimes = Array.from({ length: 5 }, () => timeSync(() => computeSheetAfresh(wide)));
const wideFloor = Array.from({ length: 5 }, () =>
  timeSync(() => {
    let total = 0;
    for (let r = 0; r < FORMULAS / 10; r++) {
      let value = r % 50;
      for (let c = 1; c < 10; c++) total += value = value * 2 + 1;
    }
    return total;
  }),
);
printRow('100k', wideTimes, wideFloor, 1000);

// One SUM over 200,000 numbers.
const CELLS = 200_000;
const column = Array.from({ length: CELLS }, (_, i) => [String((i % 1000) / 10).replace('.', ',')]);
column[0].push(`=SUM(A1:A${CELLS})`);
const sumTimes = Array.from({ length: 5 }, () => timeSync(() => computeSheetAfresh(column)));
const sumFloor = Array.from({ length: 5 }, () =>
  timeSync(() => {
    let total = 0;
    for (const [text] of column) total += Number(text.replace(',', '.'));
    return total;
  }),
);
printRow('range', sumTimes, sumFloor, 200);
