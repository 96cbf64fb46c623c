// A chart's numbers as tab-separated text, the form the inspector shows and
// a sheet pastes: series in columns, categories in rows.

import { formatGeneral } from '../../sheet/cellFormat';
import { parseNumber } from '../../sheet/cells';
import type { ChartData } from '../../sheet/charts/chartData';

// A tab or line break inside a name would move every cell after it.
const oneCell = (text: string) => text.replace(/[\t\r\n]+/g, ' ');

export function chartDataToTsv(data: ChartData): string {
  const header = ['', ...data.series.map((series) => oneCell(series.name))].join('\t');
  const rows = data.categories.map((category, at) =>
    [oneCell(category), ...data.series.map((series) => {
      const value = series.values[at];
      return typeof value === 'number' && Number.isFinite(value) ? formatGeneral(value) : '';
    })].join('\t'),
  );
  return [header, ...rows].join('\n');
}

/** Chart data read from tab-separated text: the first line names the series, each further line is a category. */
export function tsvToChartData(text: string): ChartData {
  const lines = String(text ?? '')
    .replace(/\r/g, '')
    .split('\n')
    .filter((line) => line.trim() !== '');
  if (lines.length === 0) return { categories: [], series: [] };
  const [header, ...rows] = lines.map((line) => line.split('\t'));
  const series = header.slice(1).map((name, at) => ({ name: name.trim() || `Serie ${at + 1}`, values: [] as (number | null)[] }));
  const categories: string[] = [];
  for (const cells of rows) {
    categories.push((cells[0] ?? '').trim());
    series.forEach((s, at) => s.values.push(parseNumber(cells[at + 1] ?? '') ?? null));
  }
  return { categories, series };
}
