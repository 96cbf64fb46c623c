// Chart numbers as tab-separated text: writing in the general display,
// reading Danish numbers, series names, blank and tab-only lines, round trip.
import { describe, expect, it } from 'vitest';
import type { ChartData } from '../../sheet/charts/chartData';
import { chartDataToTsv, tsvToChartData } from './chartTsv';

describe('chartDataToTsv', () => {
  it('writes the series in columns and the categories in rows', () => {
    const data: ChartData = {
      categories: ['2023', 'Kvartal\t2'],
      series: [
        { name: 'Salg', values: [1234.5, null] },
        { name: 'Mål', values: [0.1, -3] },
      ],
    };
    expect(chartDataToTsv(data)).toBe('\tSalg\tMål\n2023\t1234,5\t0,1\nKvartal 2\t\t-3');
  });

  it('writes empty data as one empty header cell', () => {
    expect(chartDataToTsv({ categories: [], series: [] })).toBe('');
  });
});

describe('tsvToChartData', () => {
  it.each<[string, string, ChartData]>([
    ['nothing', '', { categories: [], series: [] }],
    ['only blank and tab lines', '\n\t\t\n  \r\n', { categories: [], series: [] }],
    [
      'a label and two empty names',
      'År\t\t\n2024\t1\t2',
      { categories: ['2024'], series: [{ name: 'Serie 1', values: [1] }, { name: 'Serie 2', values: [2] }] },
    ],
    [
      'Danish numbers, text and missing cells',
      '\tA\tB\r\nx\t1.234,5\tabc\n\t\t\t\ny\t-2,5',
      { categories: ['x', 'y'], series: [{ name: 'A', values: [1234.5, -2.5] }, { name: 'B', values: [null, null] }] },
    ],
    ['a header without series', 'Kun\nen\tkolonne', { categories: ['en'], series: [] }],
  ])('reads %s', (_case, text, expected) => {
    expect(tsvToChartData(text)).toEqual(expected);
  });

  it('reads back what it wrote', () => {
    const data: ChartData = { categories: ['Jan', 'Feb'], series: [{ name: 'Regn', values: [12.25, null] }, { name: 'Sol', values: [1e-3, 1500000] }] };
    expect(tsvToChartData(chartDataToTsv(data))).toEqual(data);
  });
});
