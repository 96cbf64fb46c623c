// A slide chart as a native PowerPoint chart, so it stays editable in other
// presentation programs: its series, type and the options that make it look
// like the chart on screen.

import type PptxGenJS from 'pptxgenjs';
import { xmlSafe } from '../../../export/xmlSafe';
import { categoryX } from '../../sheet/charts/chartData';
import { PALETTE } from '../../sheet/charts/chartStyle';
import type { ChartElement, Theme } from '../model/deckFormat';

const hex = (colour: string) => colour.slice(1).toUpperCase();

export interface PptxChart {
  type: 'bar' | 'line' | 'pie' | 'scatter';
  data: Array<{ name: string; labels: string[]; values: Array<number | null> }>;
  options: PptxGenJS.IChartOpts;
}

/** The chart for pptxgenjs, or null when it has no series to draw. `box` is in inches. */
export function pptxChart(element: ChartElement, theme: Theme, fontFace: string, box: { x: number; y: number; w: number; h: number }): PptxChart | null {
  const { chart, data } = element;
  const series = chart === 'pie' ? data.series.slice(0, 1) : data.series;
  if (series.length === 0) return null;
  // Names and labels go into the chart's XML, which cannot hold control characters.
  const title = xmlSafe(element.title);
  const labels = data.categories.map(xmlSafe);
  // The screen draws no point for a missing value, so a line breaks there and
  // a scatter shows no dot; a bar or slice of a missing value counts as 0.
  const keepGaps = chart === 'line' || chart === 'scatter';
  const rows = series.map((one) => ({
    name: xmlSafe(one.name),
    labels,
    values: one.values.map((value) => (value === null && !keepGaps ? 0 : value)),
  }));
  const xValues = { name: 'X', labels, values: data.categories.map((category) => categoryX(category) ?? 0) };
  const showTitle = title.trim() !== '';
  return {
    type: chart === 'column' || chart === 'bar' ? 'bar' : chart,
    data: chart === 'scatter' ? [xValues, ...rows] : rows,
    options: {
      ...box,
      barDir: chart === 'bar' ? 'bar' : 'col',
      chartColors: PALETTE.map(hex),
      showTitle,
      ...(showTitle ? { title } : {}),
      titleColor: hex(theme.title),
      titleFontFace: fontFace,
      titleFontSize: 18,
      showLegend: chart === 'pie' || series.length > 1,
      legendPos: 'b',
      legendColor: hex(theme.text),
      legendFontFace: fontFace,
      catAxisLabelColor: hex(theme.text),
      catAxisLabelFontFace: fontFace,
      valAxisLabelColor: hex(theme.text),
      valAxisLabelFontFace: fontFace,
      valGridLine: { color: hex(theme.muted), size: 1 },
      catGridLine: { style: 'none' },
      lineDataSymbol: 'circle',
      lineSize: 2,
      showPercent: chart === 'pie',
      showValue: false,
      ...(keepGaps ? { displayBlanksAs: 'gap' } : {}),
    },
  };
}
