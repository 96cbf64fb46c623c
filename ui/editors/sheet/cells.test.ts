// Reading cell inputs: Danish numbers and what is not one, literals with
// apostrophes and truth words, column and cell names, and range texts.
import { describe, expect, it } from 'vitest';
import { cellLiteral, cellName, columnIndex, columnName, isFormula, parseNumber, parseRange } from './cells';

describe('parseNumber', () => {
  it.each([
    ['1.234,5', 1234.5],
    ['1.234.567,89', 1234567.89],
    ['1.234', 1234],
    ['3.141', 3141],
    ['12,5', 12.5],
    ['-5', -5],
    ['+7', 7],
    ['0042', 42],
    ['1.5', 1.5],
    ['.5', 0.5],
    ['1e3', 1000],
    ['1,5E2', 150],
    ['50%', 0.5],
    ['25 %', 0.25],
    ['10 KR.', 10],
    ['1.250 kr.', 1250],
    ['12,50 kr', 12.5],
    ['1 000', 1000],
    ['\u00a012\u00a0', 12],
  ])('%j reads as %d', (text, expected) => {
    expect(parseNumber(text)).toBeCloseTo(expected, 10);
  });

  it.each(['abc', '1.2.3', '', '   ', '1,234.5', '1.23.4', '%', 'kr', '1e999', '12a', '--1', '1,', ',5'])('%j is no number', (text) => {
    expect(parseNumber(text)).toBeUndefined();
  });
});

describe('cellLiteral and isFormula', () => {
  it.each([
    ['', null],
    ['0042', 42],
    ["'0042", '0042'],
    ["'=1+1", '=1+1'],
    ['sand', true],
    [' TRUE ', true],
    ['Falsk', false],
    ['false', false],
    ['Sandt', 'Sandt'],
    ['  hej ', '  hej '],
    ['=', '='],
    ['1,234.5', '1,234.5'],
  ])('%j is %j', (input, expected) => {
    expect(cellLiteral(input)).toEqual(expected);
  });

  it.each([
    ['=1', true],
    ['=', false],
    ['1=', false],
    [" '=1", false],
  ])('isFormula(%j) is %j', (input, expected) => {
    expect(isFormula(input)).toBe(expected);
  });
});

describe('column and cell names', () => {
  it.each([
    [0, 'A'],
    [25, 'Z'],
    [26, 'AA'],
    [27, 'AB'],
    [701, 'ZZ'],
    [702, 'AAA'],
  ])('column %d is %s and back', (index, name) => {
    expect(columnName(index)).toBe(name);
    expect(columnIndex(name.toLowerCase())).toBe(index);
  });

  it('writes cell names with 1-based rows, and nothing for impossible indexes', () => {
    expect(cellName(0, 1)).toBe('B1');
    expect(cellName(2, 27)).toBe('AB3');
    expect([columnName(-1), columnName(1.5), cellName(-1, 0), cellName(0, -1)]).toEqual(['', '', '', '']);
    expect(columnIndex('A1')).toBe(-1);
  });
});

describe('parseRange', () => {
  it.each([
    ['A1', { r1: 0, c1: 0, r2: 0, c2: 0 }],
    [' B2:C6 ', { r1: 1, c1: 1, r2: 5, c2: 2 }],
    ['$b$2:a1', { r1: 0, c1: 0, r2: 1, c2: 1 }],
    ['ZZZ1', { r1: 0, c1: 18277, r2: 0, c2: 18277 }],
  ])('%j reads as %j', (text, range) => {
    expect(parseRange(text)).toEqual(range);
  });

  it.each(['A0', 'A1:B', 'Sheet1!A1', 'AAAA1', '', 'A1:B2:C3', 'A-1'])('%j is no range', (text) => {
    expect(parseRange(text)).toBeUndefined();
  });
});
