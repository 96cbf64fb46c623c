// Properties of the sheet engine over generated input: formulas built from
// the grammar's pieces (references, ranges, numbers with Danish commas, texts,
// operators, functions under both names) and plain junk. Groups: computing
// never throws and gives a value of the stored shape; the stored form reads
// back as it was written; moving references for an insert and then the
// matching delete gives the formula back; the clipboard readers and the CSV
// writer take anything. Fixed seed, so a failure is the same on every run.
// @vitest-environment jsdom
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { isError, type CellValue } from './cellValue';
import { htmlToRows, rowsToHtml, rowsToTsv, tsvToRows } from './clipboard';
import { computeSheet, computeSheetAfresh } from './computeSheet';
import { sheetToCsv } from './csv';
import { excelFormula } from './excelFormula';
import { shiftForInsert } from './references';
import { parseSheet, serializeSheet, trimRows } from './sheetContent';

const RUNS = { seed: 20270103, numRuns: 150 };

const column = fc.constantFrom('A', 'B', 'C', 'D', 'Z', 'AA');
const reference = fc
  .tuple(fc.boolean(), column, fc.boolean(), fc.integer({ min: 1, max: 30 }))
  .map(([fixCol, col, fixRow, row]) => `${fixCol ? '$' : ''}${col}${fixRow ? '$' : ''}${row}`);
const range = fc.tuple(reference, reference).map(([a, b]) => `${a}:${b}`);
const number = fc.oneof(
  fc.integer({ min: -1000, max: 1000 }).map(String),
  fc.tuple(fc.integer({ min: 0, max: 99 }), fc.integer({ min: 0, max: 99 })).map(([a, b]) => `${a},${b}`),
  fc.constantFrom('1e308', '0', '2π', '√4'),
);
const text = fc.string({ maxLength: 6 }).map((s) => `"${s.replaceAll('"', '""')}"`);
const FUNCTIONS = ['SUM', 'SUMIF', 'MIDDEL', 'AVERAGE', 'HVIS', 'IF', 'HVIS.FEJL', 'AFRUND', 'ROUND', 'TÆL', 'COUNTIF', 'MIN', 'MAKS', 'SAMMENKÆDNING', 'LÆNGDE', 'KVROD', 'ABS', 'NU', 'UKENDT'];

const expression: fc.Arbitrary<string> = fc.letrec<{ expr: string }>((tie) => ({
  expr: fc.oneof(
    { depthSize: 'small', withCrossShrink: true },
    reference,
    number,
    text,
    fc.constantFrom('SAND', 'FALSK', '#REF!'),
    fc.tuple(tie('expr'), fc.constantFrom('+', '-', '*', '/', '^', '&', '=', '<', '>=', '<>'), tie('expr')).map(([a, op, b]) => `${a}${op}${b}`),
    tie('expr').map((a) => `(${a})`),
    tie('expr').map((a) => `-${a}`),
    fc
      .tuple(fc.constantFrom(...FUNCTIONS), fc.array(fc.oneof(tie('expr'), range), { maxLength: 3 }), fc.constantFrom(';', ','))
      .map(([name, args, separator]) => `${name}(${args.join(separator)})`),
  ),
})).expr;

const formula = expression.map((body) => `=${body}`);
const cell = fc.oneof(formula, number, fc.string({ maxLength: 8 }), fc.constant(''), fc.string({ maxLength: 12 }).map((s) => `=${s}`));
const rows = fc.array(fc.array(cell, { maxLength: 6 }), { maxLength: 8 });

const isValue = (value: CellValue) =>
  value === null || typeof value === 'string' || typeof value === 'boolean' || isError(value) || (typeof value === 'number' && Number.isFinite(value));

describe('computing generated sheets', () => {
  it('never throws, keeps the stored shape and gives only finite numbers or errors', () => {
    fc.assert(
      fc.property(rows, (sheet) => {
        const values = computeSheetAfresh(sheet);
        expect(values.length).toBe(sheet.length);
        sheet.forEach((row, r) => {
          expect(values[r].length).toBe(row.length);
          values[r].forEach((value) => expect(isValue(value)).toBe(true));
        });
      }),
      RUNS,
    );
  });

  it('gives after any edit the values a computation from nothing gives', () => {
    fc.assert(
      fc.property(rows, fc.array(fc.tuple(fc.nat(7), fc.nat(5), cell), { maxLength: 6 }), (sheet, edits) => {
        computeSheet(sheet);
        const edited = sheet.map((row) => [...row]);
        for (const [r, c, input] of edits) {
          while (edited.length <= r) edited.push([]);
          while (edited[r].length <= c) edited[r].push('');
          edited[r][c] = input;
          expect(computeSheet(edited)).toEqual(computeSheetAfresh(edited));
        }
      }),
      RUNS,
    );
  });
});

describe('formulas written for a workbook', () => {
  it('are written for many of the generated formulas (the property below is not empty)', () => {
    const written = fc.sample(formula, { seed: RUNS.seed, numRuns: RUNS.numRuns }).filter((input) => excelFormula(input) !== undefined);
    expect(written.length).toBeGreaterThan(RUNS.numRuns / 3);
  });

  it('compute what the formula they came from computes, read back as a workbook formula is read', () => {
    const around = [['2', '-3,5', 'tekst', ''], ['0', '1e3', 'SAND', '=1/0']];
    fc.assert(
      fc.property(formula, (input) => {
        const written = excelFormula(input);
        if (written === undefined) return;
        const readBack = `=${written.replace(/_xlfn\./g, '')}`;
        const value = (cell: string) => computeSheetAfresh([...around, [cell]])[2][0];
        expect(value(readBack)).toEqual(value(input));
      }),
      RUNS,
    );
  });
});

describe('the stored form', () => {
  it('reads back the cells it wrote', () => {
    fc.assert(
      fc.property(rows, (sheet) => {
        const stored = serializeSheet({ ...parseSheet(''), rows: sheet });
        expect(parseSheet(stored.json).rows).toEqual(trimRows(sheet));
      }),
      RUNS,
    );
  });

  it('reads any JSON as a sheet its writers take', () => {
    fc.assert(
      fc.property(fc.oneof(fc.json(), fc.jsonValue().map((rowsValue) => JSON.stringify({ rows: rowsValue, fmt: rowsValue, widths: rowsValue, charts: rowsValue }))), (json) => {
        const sheet = parseSheet(json);
        const again = parseSheet(serializeSheet(sheet).json);
        expect(again.rows).toEqual(trimRows(sheet.rows));
        sheetToCsv(sheet.rows, sheet.fmt);
      }),
      RUNS,
    );
  });
});

describe('references moved by an insert', () => {
  it.each(['row', 'col'] as const)('come back when the inserted %ss are deleted again', (axis) => {
    fc.assert(
      fc.property(formula, fc.integer({ min: 0, max: 40 }), fc.integer({ min: 1, max: 5 }), (input, at, count) => {
        const inserted = shiftForInsert(input, axis, at, count);
        expect(shiftForInsert(inserted, axis, at, -count)).toBe(input);
      }),
      RUNS,
    );
  });
});

// No blanks: a table from another program is laid out with them, so the HTML reader trims them.
const cellText = fc.string({ unit: fc.constantFrom('a', 'Ø', '1', ',', '<', '&', '"', '='), maxLength: 5 });

describe('the clipboard readers and the CSV writer', () => {
  it('read any text without throwing', () => {
    fc.assert(
      fc.property(fc.string(), (junk) => {
        sheetToCsv(tsvToRows(junk));
        htmlToRows(junk);
        htmlToRows(`<table><tr><td>${junk}</td></tr></table>`);
      }),
      RUNS,
    );
  });

  it('read back the blocks they wrote, empty edges trimmed', () => {
    fc.assert(
      fc.property(fc.array(fc.array(cellText, { minLength: 1, maxLength: 4 }), { minLength: 1, maxLength: 4 }), (block) => {
        const kept = trimRows(block);
        expect(htmlToRows(rowsToHtml(block))).toEqual(kept.length ? kept : undefined);
        expect(trimRows(tsvToRows(rowsToTsv(block)))).toEqual(kept);
      }),
      RUNS,
    );
  });
});
