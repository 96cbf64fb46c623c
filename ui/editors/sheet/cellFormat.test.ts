// How values look: the general display at its edges, each number format with
// and without decimals, the other kinds, hostile decimals, and alignment.
import { describe, expect, it } from 'vitest';
import { alignFor, type CellFormat, formatGeneral, formatValue } from './cellFormat';
import { ERRORS } from './cellValue';

describe('formatGeneral', () => {
  it.each([
    [0, '0'],
    [-0, '0'],
    [1234.5, '1234,5'],
    [0.1 + 0.2, '0,3'],
    [1 / 3, '0,3333333333'],
    [-2.5, '-2,5'],
    [1e15, '1,00000e+15'],
    [1234567890123456, '1,23457e+15'],
    [123456789012345, '123456789012345'],
    [123456789012345.6, '123456789012346'],
    [5327672374.1217, '5327672374,1217'],
    [100, '100'],
    [-0.5, '-0,5'],
    [0.000000001, '0,000000001'],
    [0.0000000001, '1,00000e-10'],
    [NaN, '#TAL!'],
  ])('%d shows %s', (value, shown) => {
    expect(formatGeneral(value)).toBe(shown);
  });
});

describe('formatValue', () => {
  it.each<[unknown, CellFormat | undefined, string]>([
    [1234.5, { num: 'number' }, '1.234,50'],
    [1234.5, { num: 'currency' }, '1.234,50 kr.'],
    [1234.5, undefined, '1234,5'],
    [1234.5, { dec: 2 }, '1234,50'],
    [1234.5, { num: 'general', dec: 0 }, '1235'],
    [0.256, { num: 'percent' }, '26 %'],
    [0.125, { num: 'percent', dec: 1 }, '12,5 %'],
    [12345.678, { num: 'percent' }, '1.234.568 %'],
    [-1234567.5, { num: 'number', dec: 1 }, '-1.234.567,5'],
    [-0.001, { num: 'number' }, '0,00'],
    [1e15, undefined, '1,00000e+15'],
    [2, { num: 'number', dec: -1 }, '2'],
    [2, { num: 'number', dec: 500 }, '2,0000000000'],
    [2, { num: 'number', dec: 'x' as never }, '2,00'],
    [1e22, { num: 'number' }, '1,00000e+22'],
    [null, { num: 'number' }, ''],
    [true, undefined, 'SAND'],
    [false, undefined, 'FALSK'],
    ['tekst', { num: 'number' }, 'tekst'],
    [ERRORS.div, undefined, '#DIV/0!'],
  ])('%j under %j shows %j', (value, format, shown) => {
    expect(formatValue(value as never, format)).toBe(shown);
  });

  it('aligns numbers right, truth values and errors centred, the rest left', () => {
    expect([3, true, ERRORS.ref, 'a', null].map((v) => alignFor(v))).toEqual(['right', 'center', 'center', 'left', 'left']);
  });
});
