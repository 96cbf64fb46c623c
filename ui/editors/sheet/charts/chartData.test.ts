// Reading chart data from computed values: header rows and label columns,
// ranges that give nothing, a huge range, values that are no numbers, and the scatter
// chart's x column; then categories read as x values.
import { describe, expect, it } from 'vitest';
import { computeSheet } from '../computeSheet';
import type { ChartType } from '../sheetContent';
import { categoryX, chartDataFromRange } from './chartData';

describe('chart data from a range', () => {
  it.each<[string, string[][], string, ChartType, unknown]>([
    [
      'series names from the first row and categories from the first column',
      [['', 'Salg', 'Køb'], ['Jan', '3', '1'], ['Feb', '4', '=1/0']],
      'A1:C3',
      'column',
      { categories: ['Jan', 'Feb'], series: [{ name: 'Salg', values: [3, 4] }, { name: 'Køb', values: [1, null] }] },
    ],
    [
      'a column of numbers as one series over the row positions',
      [['5'], ['6'], ['7']],
      'A1:A3',
      'column',
      { categories: ['1', '2', '3'], series: [{ name: 'Serie 1', values: [5, 6, 7] }] },
    ],
    [
      'truth values, errors, empties and numbers in a label column',
      [['Navn', 'Point'], ['=1=1', '2'], ['=1/0', '3'], ['', '4'], ['2,5', '5']],
      'A1:B5',
      'line',
      { categories: ['SAND', '#DIV/0!', '', '2,5'], series: [{ name: 'Point', values: [2, 3, 4, 5] }] },
    ],
    [
      'an empty header cell named by its position among the data columns',
      [['x', '', 'b'], ['1', '2', '3']],
      'A1:C2',
      'column',
      { categories: ['1'], series: [{ name: 'x', values: [1] }, { name: 'Serie 2', values: [2] }, { name: 'b', values: [3] }] },
    ],
    [
      'cells beyond the stored ones as empty',
      [['1']],
      'A1:B2',
      'bar',
      { categories: ['1', '2'], series: [{ name: 'Serie 1', values: [1, null] }, { name: 'Serie 2', values: [null, null] }] },
    ],
    [
      'two numeric columns of a column chart as two series',
      [['1', '10'], ['2', '20'], ['4', '40']],
      'A1:B3',
      'column',
      { categories: ['1', '2', '3'], series: [{ name: 'Serie 1', values: [1, 2, 4] }, { name: 'Serie 2', values: [10, 20, 40] }] },
    ],
    [
      'the first numeric column of a scatter chart as its x values',
      [['1', '10'], ['2', '20'], ['4', '40']],
      'A1:B3',
      'scatter',
      { categories: ['1', '2', '4'], series: [{ name: 'Serie 1', values: [10, 20, 40] }] },
    ],
    [
      'a scatter chart with a header row and decimal x values',
      [['x', 'y', 'z'], ['0,5', '1', '7'], ['1,5', '2', ''], ['', '3', '9']],
      'A1:C4',
      'scatter',
      { categories: ['0,5', '1,5', ''], series: [{ name: 'y', values: [1, 2, 3] }, { name: 'z', values: [7, null, 9] }] },
    ],
    [
      'a one-column scatter over the row positions',
      [['3'], ['4']],
      'A1:A2',
      'scatter',
      { categories: ['1', '2'], series: [{ name: 'Serie 1', values: [3, 4] }] },
    ],
    [
      'a scatter chart with a text column as labels',
      [['', 'y'], ['a', '1'], ['b', '2']],
      'A1:B3',
      'scatter',
      { categories: ['a', 'b'], series: [{ name: 'y', values: [1, 2] }] },
    ],
  ])('reads %s', (_case, rows, range, type, expected) => {
    expect(chartDataFromRange(computeSheet(rows), range, type)).toEqual(expected);
  });

  it.each([
    ['a header row only', [['a', 'b']], 'A1:B1'],
    ['a range with no row number', [['1']], 'A1:A'],
    ['a text that is no range', [['1']], 'Salg'],
    ['an empty range text', [['1']], ''],
  ])('gives nothing for %s', (_case, rows, range) => {
    expect(chartDataFromRange(computeSheet(rows), range)).toBeUndefined();
  });

  // Read cell by cell, such a range froze the window and every export that drew its chart.
  it('reads a range of billions of cells only over the stored cells', () => {
    const values = computeSheet([['', 'Salg'], ['Jan', '3'], ['Feb', '4']]);
    expect(chartDataFromRange(values, 'A1:ZZZ999999')).toEqual(chartDataFromRange(values, 'A1:B3'));
  });
});

describe('categories as x values', () => {
  it.each<[string, number | undefined]>([
    ['1,5', 1.5],
    ['1.234,5', 1234.5],
    ['-2', -2],
    [' 7 ', 7],
    ['1,00000e+15', 1e15],
    ['x', undefined],
    ['', undefined],
    ['0x10', undefined],
    ['Infinity', undefined],
  ])('%j reads %s', (category, x) => {
    expect(categoryX(category)).toBe(x);
  });
});
