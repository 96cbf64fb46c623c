// The charts under the grid: one card per chart with its title, type and
// range fields, the picture download and the delete, and the chart drawn
// from the editor's current values. Every change is one commit of the editor.

import { type RefObject, useEffect, useRef, useState } from 'react';
import { savedWhere, saveBytes } from '../../../export/saveBytes';
import { useToast } from '../../../shell/kit/toast';
import { chartPng, dataUrlBytes } from '../../chartPng';
import { parseRange } from '../cells';
import { chartDataFromRange } from '../charts/chartData';
import { chartSvg } from '../charts/chartSvg';
import type { SheetValues } from '../computeSheet';
import { CHART_TYPES, type SheetChart } from '../sheetContent';

/** The picture saved by "Gem som billede (PNG)". */
export const PNG_SIZE = { width: 1200, height: 744 } as const;
export const SAVE_FAILED = 'Kunne ikke gemme filen';
const UNMEASURED_WIDTH = 480;
interface Props {
  charts: readonly SheetChart[];
  values: SheetValues;
  onChange: (id: string, change: Partial<SheetChart>) => void;
  onDelete: (id: string) => void;
}

export function SheetChartPanel({ charts, values, onChange, onDelete }: Props) {
  if (charts.length === 0) return null;
  return (
    <section className="sheet-charts" aria-label="Diagrammer">
      <h3>Diagrammer</h3>
      <div className="sheet-chart-cards">
        {charts.map((chart) => (
          <ChartCard key={chart.id} chart={chart} values={values} onChange={(change) => onChange(chart.id, change)} onDelete={() => onDelete(chart.id)} />
        ))}
      </div>
    </section>
  );
}

/** The card's width as laid out, 480 until it has been measured. */
function useWidth(): [RefObject<HTMLDivElement>, number] {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(UNMEASURED_WIDTH);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(() => {
      if (element.clientWidth > 0) setWidth(element.clientWidth);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, width];
}

function ChartCard({ chart, values, onChange, onDelete }: {
  chart: SheetChart;
  values: SheetValues;
  onChange: (change: Partial<SheetChart>) => void;
  onDelete: () => void;
}) {
  const toast = useToast();
  const [title, setTitle] = useState(chart.title);
  const [range, setRange] = useState(chart.range);
  const [drawRef, width] = useWidth();
  useEffect(() => setTitle(chart.title), [chart.title]);
  useEffect(() => setRange(chart.range), [chart.range]);
  const rangeValid = parseRange(range) !== undefined;
  const data = chartDataFromRange(values, chart.range, chart.type);
  const height = Math.round(width * 0.62);
  const svg = data ? chartSvg(chart.type, data, { width, height, title: chart.title }) : '';

  const savePicture = async () => {
    try {
      if (!data) throw new Error('no chart data');
      const big = chartSvg(chart.type, data, { ...PNG_SIZE, title: chart.title, style: { bg: '#FFFFFF' } });
      const png = await chartPng(big, PNG_SIZE.width, PNG_SIZE.height, 1);
      const saved = await saveBytes(dataUrlBytes(png), chart.title.trim() || 'Diagram', { extension: 'png', name: 'PNG-billede' });
      if (saved !== null) toast(`Diagram gemt som billede ${await savedWhere(saved)}`);
    } catch (error) {
      console.error(error);
      toast(SAVE_FAILED, 'error');
    }
  };

  return (
    <article className="sheet-chart-card" aria-label={chart.title || 'Diagram'}>
      <div className="sheet-chart-fields">
        <input
          name="Diagramtitel"
          placeholder="Diagramtitel"
          aria-label="Diagramtitel"
          value={title}
          onChange={(event) => setTitle(event.target.value)}
          onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
          onBlur={() => title !== chart.title && onChange({ title })}
        />
        <select aria-label="Diagramtype" value={chart.type} onChange={(event) => onChange({ type: event.target.value as SheetChart['type'] })}>
          {CHART_TYPES.map((type) => (
            <option key={type.id} value={type.id}>
              {type.name}
            </option>
          ))}
        </select>
        <input
          aria-label="Dataområde"
          title="Dataområde, fx A1:C6"
          className={rangeValid ? undefined : 'is-invalid'}
          aria-invalid={!rangeValid}
          spellCheck={false}
          value={range}
          onChange={(event) => setRange(event.target.value.toUpperCase())}
          onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
          onBlur={() => {
            const next = range.trim();
            if (parseRange(next) && next !== chart.range) onChange({ range: next });
            else setRange(chart.range);
          }}
        />
        <button type="button" onClick={() => void savePicture()}>
          Gem som billede (PNG)
        </button>
        <button type="button" className="is-danger" onClick={onDelete}>
          Slet diagram
        </button>
      </div>
      <div ref={drawRef} className="sheet-chart-drawing" style={{ height }}>
        {/* As a picture the chart's texts can never become markup. */}
        {svg && <img src={`data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`} alt={chart.title || 'Diagram'} width={width} height={height} draggable={false} />}
      </div>
    </article>
  );
}
