// The kept-per-row serialisation gives serializeSheet's text after every kind
// of change on the same serializer: cells, formulas whose dependents change,
// rows inserted above (formats keyed by row move), formats, charts, pictures.
import { describe, expect, it } from 'vitest';
import { computeSheet } from './computeSheet';
import { formatRect, trimKeeping, writeBlock } from './rowsEdit';
import { resizeSheet, type Sheet, serializeSheet } from './sheetContent';
import { SheetSerializer } from './sheetSerializer';

const start: Sheet = {
  rows: [['Navn', 'Tal', 'Dobbelt'], ['a', '2', '=B2*2'], [], ['b', '3,5', '=B4*2'], ['', '', '=SUM(C2:C4)']],
  widths: { 1: 90 },
  fmt: { '1:1': { num: 'currency' }, '3:2': { bold: false } },
  charts: [],
};

type Step = [string, (sheet: Sheet) => Sheet];
const steps: Step[] = [
  ['a number changed: its row and the rows reading it', (s) => ({ ...s, rows: writeBlock(s.rows, 1, 1, [['7']]) })],
  ['a row inserted above moves rows and their formats down', (s) => resizeSheet(s, 'row', 1, 1)],
  ['a number format on the numbers, their values the same', (s) => ({ ...s, fmt: formatRect(s.fmt, { top: 0, bottom: 5, left: 1, right: 1 }, { rows: 6, cols: 3 }, (f) => ({ ...f, num: 'percent' })) })],
  ['a column deleted', (s) => resizeSheet(s, 'col', 0, -1)],
  ['a chart and a picture', (s) => ({ ...s, charts: [{ id: 'k', range: 'A1:B3', title: 'T "x"', type: 'pie' }], images: ['p'], imagePos: { p: { x: 1, y: 2, w: 300 } } })],
  ['a text with quotes, a line break and a backslash', (s) => ({ ...s, rows: writeBlock(s.rows, 6, 0, [['"citat"\nlinje 2 \\ slut']]) })],
  ['cells emptied at the end', (s) => ({ ...s, rows: trimKeeping(writeBlock(s.rows, 6, 0, [['']])) })],
];

describe('SheetSerializer', () => {
  it('writes what serializeSheet writes, after each change in turn', () => {
    const serializer = new SheetSerializer();
    let sheet = start;
    expect(serializer.serialize(sheet, computeSheet(sheet.rows))).toEqual(serializeSheet(sheet));
    for (const [what, change] of steps) {
      sheet = change(sheet);
      expect(serializer.serialize(sheet, computeSheet(sheet.rows)), what).toEqual(serializeSheet(sheet));
    }
  });

  it('rows written ahead in parts are the ones a commit then writes', () => {
    const serializer = new SheetSerializer();
    const big = { ...start, rows: Array.from({ length: 200 }, (_, r) => [String(r), `=A${r + 1}*2`]) };
    const values = computeSheet(big.rows);
    // A deadline already past still writes one part of 64 rows, so every call moves on.
    let calls = 1;
    while (!serializer.warm(big, values, 0) && calls < 10) calls += 1;
    expect(calls).toBe(4);
    const changed = { ...big, rows: writeBlock(big.rows, 1, 1, [['9']]) };
    expect(serializer.serialize(changed, computeSheet(changed.rows))).toEqual(serializeSheet(changed));
  });

  it('an empty sheet is its empty stored form', () => {
    const empty: Sheet = { rows: [], widths: {}, fmt: {}, charts: [] };
    expect(new SheetSerializer().serialize(empty, computeSheet([]))).toEqual({ json: '{"v":1,"rows":[],"widths":{}}', text: '' });
  });
});
