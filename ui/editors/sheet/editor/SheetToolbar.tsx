// The sheet's toolbar, in its fixed order: history, number format and
// decimals, bold and italic, alignment, fill, rows and columns, Autosum,
// then chart, picture, Abc+, the text check, the view and the download.
// Pressing it outside its selects keeps the keyboard in the grid.

import {
  AlignCenter,
  AlignLeft,
  AlignRight,
  BetweenHorizontalStart,
  BetweenVerticalStart,
  Bold,
  ChartColumn,
  Columns3,
  Download,
  Eraser,
  Grid2x2Plus,
  ImagePlus,
  Italic,
  PaintBucket,
  Redo2,
  Rows3,
  Sigma,
  Undo2,
} from 'lucide-react';
import { type MouseEvent, type ReactNode, useState } from 'react';
import { downloadLabel } from '../../../export/choices';
import { Menu } from '../../../shell/Menu';
import { CheckToggle } from '../../check/CheckToggle';
import type { Align, CellFormat, NumberFormat } from '../cellFormat';
import { SHEET_VIEWS, type SheetView } from './sheetSettings';

export const SHEET_DOWNLOADS = ['pdf', 'xlsx', 'csv'] as const;
export type SheetDownload = (typeof SHEET_DOWNLOADS)[number];
export const ABC_TITLE =
  'Abc+ — regn med bogstaver: skriv fx 5a+2(2-3a) eller 2x+3=7 og tryk Enter. Regnestykket kommer i cellen, svaret ved siden af.';

export const FILL_COLOURS = ['#FFF3C4', '#DFF1FF', '#E3F5E6', '#FFE1DC', '#EEE5FF', '#EDEFF2'] as const;

const NUMBER_FORMAT_NAMES: ReadonlyArray<[NumberFormat, string]> = [
  ['general', 'Generelt'],
  ['number', 'Tal'],
  ['percent', 'Procent'],
  ['currency', 'Kroner'],
];

export type SheetCommand =
  | 'undo'
  | 'redo'
  | 'fewer-decimals'
  | 'more-decimals'
  | 'bold'
  | 'italic'
  | 'insert-row'
  | 'insert-col'
  | 'delete-rows'
  | 'delete-cols'
  | 'clear'
  | 'grow'
  | 'autosum';

interface Props {
  prefix: string;
  canUndo: boolean;
  canRedo: boolean;
  /** The focus cell's format: what the toggles and the number format list show. */
  focusFormat: CellFormat;
  onCommand: (command: SheetCommand) => void;
  onNumberFormat: (num: NumberFormat) => void;
  onAlign: (align: Align) => void;
  onFill: (fill: string | null) => void;
  onChart: () => void;
  /** Absent while the note cannot store pictures. */
  onImage?: () => void;
  abcOpen: boolean;
  onAbc: () => void;
  check: { on: boolean; onToggle: () => void };
  view: SheetView;
  onView: (view: SheetView) => void;
  onDownload: (format: SheetDownload) => void;
}

function Tool({ name, title = name, pressed, disabled, onClick, children }: {
  name: string;
  title?: string;
  pressed?: boolean;
  disabled?: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button type="button" aria-label={name} title={title} aria-pressed={pressed} disabled={disabled} onClick={onClick}>
      {children}
    </button>
  );
}

const Divider = () => <span className="sheet-toolbar-divider" aria-hidden="true" />;

export function SheetToolbar(props: Props) {
  const { prefix, canUndo, canRedo, focusFormat, onCommand, onNumberFormat, onAlign, onFill } = props;
  const [paletteOpen, setPaletteOpen] = useState(false);
  const keepGridFocus = (event: MouseEvent) => {
    if (!(event.target as HTMLElement).closest('select')) event.preventDefault();
  };
  const redoKeys = prefix === '⌘' ? '⌘⇧Z' : 'Ctrl+Shift+Z';
  return (
    <div className="sheet-toolbar" role="toolbar" aria-label="Værktøjer til regnearket" onMouseDown={keepGridFocus}>
      <Tool name="Fortryd" title={`Fortryd (${prefix}Z)`} disabled={!canUndo} onClick={() => onCommand('undo')}>
        <Undo2 size={16} />
      </Tool>
      <Tool name="Gentag" title={`Gentag (${redoKeys})`} disabled={!canRedo} onClick={() => onCommand('redo')}>
        <Redo2 size={16} />
      </Tool>
      <Divider />
      <select
        aria-label="Talformat"
        title="Talformat"
        value={focusFormat.num ?? 'general'}
        onChange={(event) => onNumberFormat(event.target.value as NumberFormat)}
      >
        {NUMBER_FORMAT_NAMES.map(([id, name]) => (
          <option key={id} value={id}>
            {name}
          </option>
        ))}
      </select>
      <Tool name="Færre decimaler" onClick={() => onCommand('fewer-decimals')}>
        ,0←
      </Tool>
      <Tool name="Flere decimaler" onClick={() => onCommand('more-decimals')}>
        ,00→
      </Tool>
      <Tool name="Fed" title={`Fed (${prefix}B)`} pressed={!!focusFormat.bold} onClick={() => onCommand('bold')}>
        <Bold size={16} />
      </Tool>
      <Tool name="Kursiv" title={`Kursiv (${prefix}I)`} pressed={!!focusFormat.italic} onClick={() => onCommand('italic')}>
        <Italic size={16} />
      </Tool>
      <Tool name="Venstrestil" pressed={focusFormat.align === 'left'} onClick={() => onAlign('left')}>
        <AlignLeft size={16} />
      </Tool>
      <Tool name="Centrér" pressed={focusFormat.align === 'center'} onClick={() => onAlign('center')}>
        <AlignCenter size={16} />
      </Tool>
      <Tool name="Højrestil" pressed={focusFormat.align === 'right'} onClick={() => onAlign('right')}>
        <AlignRight size={16} />
      </Tool>
      <span className="sheet-fill">
        <Tool name="Fyldfarve" onClick={() => setPaletteOpen(!paletteOpen)}>
          <PaintBucket size={16} />
        </Tool>
        {paletteOpen && (
          <span className="sheet-fill-palette" role="group" aria-label="Fyldfarver">
            <button
              type="button"
              title="Ingen"
              onClick={() => {
                setPaletteOpen(false);
                onFill(null);
              }}
            >
              ∅
            </button>
            {FILL_COLOURS.map((colour) => (
              <button
                key={colour}
                type="button"
                title={colour}
                aria-label={colour}
                className="sheet-fill-swatch"
                style={{ background: colour }}
                onClick={() => {
                  setPaletteOpen(false);
                  onFill(colour);
                }}
              />
            ))}
          </span>
        )}
      </span>
      <Divider />
      <Tool name="Indsæt række over" onClick={() => onCommand('insert-row')}>
        <BetweenHorizontalStart size={16} />
      </Tool>
      <Tool name="Indsæt kolonne til venstre" onClick={() => onCommand('insert-col')}>
        <BetweenVerticalStart size={16} />
      </Tool>
      <Tool name="Slet markerede rækker" onClick={() => onCommand('delete-rows')}>
        −<Rows3 size={16} />
      </Tool>
      <Tool name="Slet markerede kolonner" onClick={() => onCommand('delete-cols')}>
        −<Columns3 size={16} />
      </Tool>
      <Tool name="Ryd markerede celler (Delete)" onClick={() => onCommand('clear')}>
        <Eraser size={16} />
      </Tool>
      <Tool name="Flere rækker og kolonner" onClick={() => onCommand('grow')}>
        <Grid2x2Plus size={16} />
      </Tool>
      <Divider />
      <Tool name="Autosum: læg tallene i markeringen sammen" onClick={() => onCommand('autosum')}>
        <Sigma size={16} />
      </Tool>
      <button type="button" className="sheet-tool-text" title="Lav et diagram af de markerede celler" onClick={props.onChart}>
        <ChartColumn size={16} /> Diagram
      </button>
      {props.onImage && (
        <Tool name="Indsæt billede" title="Indsæt billede (eller træk et billede ind på siden)" onClick={props.onImage}>
          <ImagePlus size={16} />
        </Tool>
      )}
      <button type="button" className="sheet-tool-text" title={ABC_TITLE} aria-pressed={props.abcOpen} onClick={props.onAbc}>
        Abc+
      </button>
      <CheckToggle on={props.check.on} onClick={props.check.onToggle} />
      <select aria-label="Visning" title="Visning" value={props.view} onChange={(event) => props.onView(event.target.value as SheetView)}>
        {SHEET_VIEWS.map((view) => (
          <option key={view.id} value={view.id}>
            {view.name}
          </option>
        ))}
      </select>
      <Menu
        items={SHEET_DOWNLOADS.map((format) => ({ label: downloadLabel(format), onSelect: () => props.onDownload(format) }))}
        trigger={(trigger) => (
          <button type="button" className="sheet-tool-text" {...trigger}>
            <Download size={16} /> Download
          </button>
        )}
      />
    </div>
  );
}
