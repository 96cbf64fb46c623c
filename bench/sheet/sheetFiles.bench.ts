// Writing sheets as files.
//
//   npx vite-node bench/sheet/sheetFiles.bench.ts
//
// A 5,000 × 10 formula sheet written as an Excel workbook (goal ≤ 1 s);
// floor: JSZip zipping the same XML parts alone. A one-cell sheet with a
// format at row 100,000 (goal: milliseconds); floor: the same sheet without
// that format. A 500 × 12 sheet with 3 charts as PDF (goal ≤ 3 s); floor:
// jsPDF drawing the same cell rectangles, texts and pictures at fixed places,
// without computing, wrapping or splitting. The charts come as ready PNGs of
// their size: drawing them needs a page's canvas, which Node has not.

import JSZip from 'jszip';
import { jsPDF } from 'jspdf';
import { pngOf } from '../../ui/export/exportFixture';
import type { Sheet } from '../../ui/editors/sheet/sheetContent';
import { sheetToXlsx } from '../../ui/editors/sheet/files/sheetToXlsx';
import { pdfChartSize, sheetToPdf } from '../../ui/editors/sheet/files/sheetToPdf';
import { printRow, timed, timeSync } from '../stats.mjs';

const RUNS = 7;

function formulaSheet(rows: number, columns: number): Sheet {
  const data = Array.from({ length: rows }, (_, r) =>
    Array.from({ length: columns }, (_, c) => {
      if (c === 0) return String(r + 1);
      if (c === 1) return `${(r * 7) % 100},5`;
      if (c === columns - 1) return `Række ${r + 1}`;
      return c % 2 === 0 ? `=A${r + 1}*${c}+B${r + 1}` : `=AFRUND(MIDDEL(A${r + 1}:B${r + 1});1)`;
    }),
  );
  return { rows: data, widths: {}, fmt: { '0:1': { num: 'number', dec: 1 }, '2:2': { bold: true } }, charts: [] };
}

// The workbook beside zipping its own parts.
const big = formulaSheet(5000, 10);
const written = await sheetToXlsx(big, 'Stor', new Map(), []);
const zip = await JSZip.loadAsync(written);
const parts = await Promise.all(Object.keys(zip.files).map(async (name) => [name, await zip.files[name].async('string')] as const));
const writes: number[] = [];
const zips: number[] = [];
for (let run = 0; run < RUNS; run++) {
  zips.push(
    await timed(() => {
      const again = new JSZip();
      for (const [name, text] of parts) again.file(name, text);
      return again.generateAsync({ type: 'uint8array', compression: 'DEFLATE' });
    }),
  );
  // A fresh copy each run: the engine would otherwise hand back its last computation.
  const sheet = { ...big, rows: big.rows.map((row) => [...row]) };
  writes.push(await timed(() => sheetToXlsx(sheet, 'Stor', new Map(), [])));
}
printRow('xlsx 50k', writes, zips, 1000);

// A format far down the sheet beside the same sheet without it.
const far: Sheet = { rows: [['1']], widths: {}, fmt: { '99999:2': { bold: true } }, charts: [] };
const near: Sheet = { rows: [['1']], widths: {}, fmt: {}, charts: [] };
const fars: number[] = [];
const nears: number[] = [];
for (let run = 0; run < RUNS; run++) {
  nears.push(await timed(() => sheetToXlsx(near, 'Lille', new Map(), [])));
  fars.push(await timed(() => sheetToXlsx(far, 'Lille', new Map(), [])));
}
printRow('far fmt', fars, nears, 50);

// The PDF beside jsPDF drawing the same things where they go.
const report = formulaSheet(500, 12);
const size = pdfChartSize('portrait');
const charts = [pngOf(size.w * 2, size.h * 2), pngOf(size.w * 2, size.h * 2), pngOf(size.w * 2, size.h * 2)];
const pdfs: number[] = [];
const draws: number[] = [];
for (let run = 0; run < 5; run++) {
  draws.push(
    timeSync(() => {
      const pdf = new jsPDF({ unit: 'px', format: [794, 1123], compress: true, hotfixes: ['px_scaling'] });
      for (let r = 0; r < 500; r++) {
        if (r > 0 && r % 34 === 0) pdf.addPage();
        const y = 48 + (r % 34) * 30;
        for (let c = 0; c < 12; c++) {
          pdf.rect(48 + c * 58, y, 58, 30, 'S');
          pdf.text(report.rows[r][c].slice(0, 6), 52 + c * 58, y + 19);
        }
      }
      charts.forEach((chart, index) => {
        if (index !== 1) pdf.addPage();
        pdf.addImage(chart.bytes, 'PNG', 48, 48, size.w, size.h, `c${index}`, 'NONE');
      });
      return pdf.output('arraybuffer');
    }),
  );
  const sheet = { ...report, rows: report.rows.map((row) => [...row]) };
  pdfs.push(timeSync(() => sheetToPdf(sheet, 'Rapport', 'portrait', new Map(), charts)));
}
printRow('pdf 500×12', pdfs, draws, 3000);
