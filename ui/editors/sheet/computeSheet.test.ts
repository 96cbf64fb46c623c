// Computing a whole sheet: the shape of the result, loops of references,
// long chains from either end, shared dependencies computed once, running
// totals in any order, a sheet changed after a computation, and the update
// after a change held to a computation from nothing.
import { describe, expect, it } from 'vitest';
import { formatValue } from './cellFormat';
import { ERRORS } from './cellValue';
import { computeSheet, computeSheetAfresh } from './computeSheet';

const shownAll = (rows: string[][]) => computeSheet(rows).map((row) => row.map((value) => formatValue(value)));

describe('computeSheet', () => {
  it('keeps the stored shape and reads literals as values', () => {
    expect(computeSheet([['1', "'2", 'SAND'], [], ['', '=A1+1']])).toEqual([[1, '2', true], [], [null, 2]]);
  });

  it.each([
    ['two cells referring to each other', [['=B1', '=A1']], [['#CIRK!', '#CIRK!']]],
    ['a third cell depending on the loop', [['=B1', '=A1', '=A1+1']], [['#CIRK!', '#CIRK!', '#CIRK!']]],
    ['a cell referring to itself', [['=A1+1']], [['#CIRK!']]],
    ['a loop through a range', [['=SUM(A2:A3)'], ['1'], ['=A1']], [['#CIRK!'], ['1'], ['#CIRK!']]],
    ['a branch not taken', [['=HVIS(FALSK;B1;1)', '=A1']], [['1', '1']]],
    ['a reference beyond the stored cells', [['=Z99+1', '=A1']], [['1', '1']]],
  ])('%s', (_case, rows, expected) => {
    expect(shownAll(rows)).toEqual(expected);
  });

  it('follows a chain of 5,000 references from either end', () => {
    const down = Array.from({ length: 5000 }, (_, i) => [i === 4999 ? '1' : `=A${i + 2}+1`]);
    expect(computeSheet(down)[0][0]).toBe(5000);
    const up = Array.from({ length: 5000 }, (_, i) => [i === 0 ? '1' : `=A${i}+1`]);
    up[0].push('=A5000');
    expect(computeSheet(up)[4999][0]).toBe(5000);
    expect(computeSheet(up)[0][1]).toBe(5000);
  });

  it('computes a shared dependency once, not once per path to it', () => {
    // Without the memo each cell would evaluate its neighbour twice: 2^60 evaluations.
    const rows = Array.from({ length: 60 }, (_, i) => [i === 59 ? '1' : `=A${i + 2}+A${i + 2}`]);
    expect(computeSheet(rows)[0][0]).toBe(2 ** 59);
  });

  it('gives the same running totals whichever cell asks first', () => {
    const rows = [['1', '=SUM($A$1:A1)', '=B4'], ['2', '=SUM($A$1:A2)'], ['x', '=SUM($A$1:A3)'], ['4', '=SUM($A$1:A4)'], ['=1/0', '=SUM($A$1:A5)']];
    expect(shownAll(rows).map((row) => row.slice(1))).toEqual([['1', '7'], ['3'], ['3'], ['7'], ['#DIV/0!']]);
  });

  it('computes a changed sheet again and keeps an unchanged one', () => {
    const rows = [['1', '=A1*2']];
    const first = computeSheet(rows);
    expect(computeSheet([['1', '=A1*2']])).toBe(first);
    expect(computeSheet([['5', '=A1*2']])[0][1]).toBe(10);
    rows[0][0] = '7';
    expect(computeSheet(rows)[0][1]).toBe(14);
  });

  it('reads junk rows as empty cells', () => {
    expect(computeSheet([null, 'x', [1, '=2'], [undefined]] as never)).toEqual([[], [], [null, 2], [null]]);
    expect(computeSheet(42 as never)).toEqual([]);
  });

  it('turns formulas nested too deep into #VÆRDI!', () => {
    expect(formatValue(computeSheet([[`=${'('.repeat(20000)}1${')'.repeat(20000)}`]])[0][0])).toBe('#VÆRDI!');
  });
});

describe('computing again after a change', () => {
  it('gives what a computation from nothing gives, over a few hundred random edits', () => {
    let seed = 25;
    const random = () => {
      seed = (seed + 0x6d2b79f5) >>> 0;
      let t = Math.imul(seed ^ (seed >>> 15), seed | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)];
    // References mostly point at rows above, so that loops (computed in full) stay rare.
    const cell = (row: number) => `${pick(['A', 'B', 'C', 'D', 'E', 'F'])}${1 + Math.floor(random() * (random() < 0.005 ? 32 : row))}`;
    const inputs = [
      () => String(Math.floor(random() * 100)),
      () => pick(['', '', 'tekst', 'SAND', "'7", '1.234,5']),
      (row: number) => `=${cell(row)}+1`,
      (row: number) => `=SUM($A$1:A${1 + Math.floor(random() * row)})`,
      (row: number) => `=SUM(${cell(row)}:${cell(row)})`,
      (row: number) => `=HVIS(${cell(row)}>50;${cell(row)};"lav")`,
      (row: number) => `=TÆL.HVIS(${cell(row)}:${cell(row)};">10")&${cell(row)}`,
      (row: number) => `=AFRUND(${cell(row)}/3;1)*${cell(row)}`,
      (row: number) => `=MIDDEL(B1:B${row};${cell(row)})`,
    ];
    const rows = Array.from({ length: 30 }, (_, r) =>
      ['A', 'B', 'C', 'D', 'E', 'F'].map((_, c) => (c === 0 ? String(r) : c === 1 ? `=SUM($A$1:A${r + 1})` : (r === 0 ? inputs[0](r) : pick(inputs)(r)))),
    );
    let updated = 0;
    for (let edit = 0; edit < 400; edit++) {
      const r = Math.floor(random() * 32);
      rows[r] ??= [];
      rows[r][Math.floor(random() * 6)] = r === 0 ? inputs[0](r) : pick(inputs)(r);
      const values = computeSheet(rows);
      expect(values).toEqual(computeSheetAfresh(rows));
      if (!values.flat().some((v) => v === ERRORS.circ)) updated += 1;
    }
    expect(updated).toBeGreaterThan(100); // most edits took the update, not a loop's full computation
  });

  it('answers in the shape of the rows it is given, also when only empty cells differ', () => {
    expect(computeSheet([['1', '=A1', ''], ['']])).toEqual([[1, 1, null], [null]]);
    expect(computeSheet([['1', '=A1']])).toEqual([[1, 1]]);
    expect(computeSheet([['1', '=A1', '', ''], [], ['']])).toEqual([[1, 1, null, null], [], [null]]);
  });

  it('keeps the values it returned before', () => {
    const rows = [['1', '=A1*2'], ['5', '=A2*2']];
    const before = computeSheet(rows);
    const copy = JSON.stringify(before);
    computeSheet([['2', '=A1*2'], ['5', '=A2*2']]);
    expect(JSON.stringify(before)).toBe(copy);
  });
});
