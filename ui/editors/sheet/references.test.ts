// Moving references: copying by an offset ("$" markers hold), and inserting
// or deleting rows and columns (singles, ranges, bands, strings left alone).
import { describe, expect, it } from 'vitest';
import { shiftForInsert, shiftReferences } from './references';

describe('shiftReferences', () => {
  it.each([
    ['=A1+$B$1+C$2', 1, 1, '=B2+$B$1+D$2'],
    ['=$A1+A$1', 2, 2, '=$A3+C$1'],
    ['=A1', -1, 0, '=#REF!'],
    ['=B2', 0, -2, '=#REF!'],
    ['="A1"&A1', 1, 0, '="A1"&A2'],
    ['="a""A1"&A1', 1, 0, '="a""A1"&A2'],
    ['=LOG10(A1)+SUM.HVIS(a1:a3;1)', 1, 0, '=LOG10(A2)+SUM.HVIS(A2:A4;1)'],
    ['=A1B2+_A1+1.A1', 1, 0, '=A1B2+_A1+1.A1'],
    ['=ZZZ1', 0, 1, '=#REF!'],
    ['A1', 1, 1, 'A1'],
    ['=A1', 0, 0, '=A1'],
  ])('%s moved by (%d, %d) is %s', (input, rows, cols, expected) => {
    expect(shiftReferences(input, rows, cols)).toBe(expected);
  });
});

describe('shiftForInsert', () => {
  it.each([
    ['=SUM(A1:C1)', 'col', 1, -1, '=SUM(A1:B1)'],
    ['=B1', 'col', 1, -1, '=#REF!'],
    ['=SUM(B1:B9)', 'col', 1, -1, '=SUM(#REF!)'],
    ['=A2+A3', 'row', 2, 2, '=A2+A5'],
    ['=SUM(A1:A3)', 'row', 1, -1, '=SUM(A1:A2)'],
    ['=A2', 'row', 0, -3, '=#REF!'],
    ['=SUM(A2:A10)', 'row', 0, -3, '=SUM(A1:A7)'],
    ['=SUM(A1:A3)', 'row', 2, -5, '=SUM(A1:A2)'],
    ['=SUM($A$1:$A$5)', 'row', 0, 1, '=SUM($A$2:$A$6)'],
    ['=SUM(A5:A1)', 'row', 0, -1, '=SUM(A4:A1)'],
    ['=B1&"B1"', 'col', 0, 1, '=C1&"B1"'],
    ['=A1', 'row', 1, 3, '=A1'],
    ['B1', 'col', 0, 1, 'B1'],
    ['=B1', 'col', 0, 0, '=B1'],
  ] as const)('%s with %s at %d by %d is %s', (input, axis, at, count, expected) => {
    expect(shiftForInsert(input, axis, at, count)).toBe(expected);
  });
});
