// "Indsæt diagram": the student's sheets (those of the presentation's subject
// first) and, for the one chosen, each chart that has data, drawn small.
// Picking one copies its numbers; the empty chart is typed in by hand.

import { useMemo, useState } from 'react';
import { getNote, listNotes, type NoteListRow } from '../../../data/notes';
import { useLiveQuery } from '../../../data/useLiveQuery';
import { Button } from '../../../shell/kit/Button';
import { LoadError } from '../../../shell/kit/LoadError';
import { Modal } from '../../../shell/kit/Modal';
import { type ChartData, chartDataFromRange } from '../../sheet/charts/chartData';
import { chartSvg } from '../../sheet/charts/chartSvg';
import { computeSheet } from '../../sheet/computeSheet';
import { CHART_TYPES, type ChartType, parseSheet, type SheetChart } from '../../sheet/sheetContent';

export interface PickedChart {
  chart: ChartType;
  title: string;
  data: ChartData;
  source: { noteId: string; range: string } | null;
}

const typeName = (type: ChartType) => CHART_TYPES.find((t) => t.id === type)?.name ?? type;

function ChartThumb({ chart, data, onPick }: { chart: SheetChart; data: ChartData; onPick: () => void }) {
  const address = useMemo(
    () => `data:image/svg+xml;charset=utf-8,${encodeURIComponent(chartSvg(chart.type, data, { width: 260, height: 160, title: chart.title }))}`,
    [chart, data],
  );
  const label = `${chart.title || typeName(chart.type)} · ${chart.range}`;
  return (
    <button type="button" className="deck-chart-choice" onClick={onPick}>
      <img src={address} alt="" width={260} height={160} />
      <span>{label}</span>
    </button>
  );
}

function SheetCharts({ noteId, onPick }: { noteId: string; onPick: (picked: PickedChart) => void }) {
  const { data: note, error, reload } = useLiveQuery(() => getNote(noteId), [noteId], { live: false });
  const charts = useMemo(() => {
    if (!note) return [];
    const sheet = parseSheet(note.content_json);
    const values = computeSheet(sheet.rows);
    return sheet.charts
      .map((chart) => ({ chart, data: chartDataFromRange(values, chart.range, chart.type) }))
      .filter((found): found is { chart: SheetChart; data: ChartData } => found.data !== undefined);
  }, [note]);
  if (error) return <LoadError title="Arket kunne ikke indlæses" error={error} onRetry={reload} compact />;
  if (!note) return <div className="spinner" aria-label="Indlæser" />;
  if (charts.length === 0) return <p className="deck-hint">Arket har ingen diagrammer. Markér tal i arket og tryk “Diagram”.</p>;
  return (
    <div className="deck-chart-grid">
      {charts.map(({ chart, data }) => (
        <ChartThumb
          key={chart.id}
          chart={chart}
          data={data}
          onPick={() => onPick({ chart: chart.type, title: chart.title, data, source: { noteId, range: chart.range } })}
        />
      ))}
    </div>
  );
}

export function ChartPicker({ subjectId, onPick, onEmpty, onClose }: {
  subjectId: string | null;
  onPick: (picked: PickedChart) => void;
  onEmpty: () => void;
  onClose: () => void;
}) {
  const { data: notes, error, reload } = useLiveQuery(() => listNotes({ limit: 200 }), [], { live: false });
  const sheets = useMemo(() => {
    const all = (notes ?? []).filter((note) => note.kind === 'sheet');
    return [...all.filter((n) => n.subject_id === subjectId), ...all.filter((n) => n.subject_id !== subjectId)];
  }, [notes, subjectId]);
  const [chosen, setChosen] = useState<string | null>(null);
  const current: NoteListRow | undefined = sheets.find((s) => s.id === chosen) ?? sheets[0];
  return (
    <Modal
      open
      width="lg"
      onClose={onClose}
      title="Indsæt diagram"
      description="Vælg et diagram fra et af dine ark. Sliden får en kopi af tallene, som du kan opdatere fra arket senere."
      footer={
        <>
          <Button onClick={onClose}>Annullér</Button>
          <Button onClick={onEmpty}>Tomt diagram (skriv tallene selv)</Button>
        </>
      }
    >
      {error ? (
        <LoadError title="Dine ark kunne ikke indlæses" error={error} onRetry={reload} />
      ) : !notes ? (
        <div className="spinner" aria-label="Indlæser" />
      ) : sheets.length === 0 ? (
        <p className="deck-hint">Du har ingen ark endnu. Lav et ark med et diagram, eller start med et tomt diagram.</p>
      ) : (
        <div className="deck-picker">
          <ul className="deck-picker-sheets" aria-label="Ark">
            {sheets.map((sheet) => (
              <li key={sheet.id}>
                <button type="button" aria-pressed={sheet.id === current?.id} onClick={() => setChosen(sheet.id)}>
                  <strong>{sheet.title}</strong>
                  <span>{sheet.subject_name}</span>
                </button>
              </li>
            ))}
          </ul>
          <div className="deck-picker-charts">{current && <SheetCharts key={current.id} noteId={current.id} onPick={onPick} />}</div>
        </div>
      )}
    </Modal>
  );
}
