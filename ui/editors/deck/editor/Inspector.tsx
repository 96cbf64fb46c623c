// The right column: the panes for the selected element (text, shape, chart,
// picture, placement), or the slide's summary when nothing is selected.
// Every field change is one history step; text fields store on leaving.

import { AlignCenter, AlignLeft, AlignRight, Bold, Italic, List } from 'lucide-react';
import { type ReactNode, useEffect, useState } from 'react';
import { CHART_TYPES, type ChartType } from '../../sheet/sheetContent';
import { chartDataToTsv, tsvToChartData } from '../model/chartTsv';
import type { ChartElement, Deck, SlideElement, TextAlign } from '../model/deckFormat';
import { THEMES } from '../model/deckFormat';
import type { ElementPatch } from '../model/slideOps';
import { largerSize, sizeChoices, smallerSize } from '../model/textSizes';

export const COLOURS = ['#14141A', '#FFFFFF', '#1F88C7', '#2E9E5B', '#E0A21B', '#D9534F', '#7A5AC8', '#8A8F98'] as const;

export interface InspectorActions {
  patch: (patch: ElementPatch) => void;
  front: () => void;
  back: () => void;
  duplicate: () => void;
  remove: () => void;
  chooseImage: () => void;
  refreshChart: () => void;
}

interface Props {
  deck: Deck;
  element: SlideElement | null;
  prefix: string;
  on: InspectorActions;
}

function Pane({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="deck-pane" aria-label={title}>
      <h3>{title}</h3>
      {children}
    </section>
  );
}

function Toggle({ name, pressed, onClick, children }: { name: string; pressed: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className="deck-tool" aria-label={name} title={name} aria-pressed={pressed} onClick={onClick}>
      {children}
    </button>
  );
}

function ColourRow({ themeColour, current, onPick }: { themeColour: string; current: string | null; onPick: (colour: string | null) => void }) {
  return (
    <div className="deck-colours">
      <button type="button" className="deck-colour-theme" aria-label="Temaets farve" aria-pressed={current === null} onClick={() => onPick(null)}>
        <span className="deck-chip" style={{ background: themeColour }} /> Tema
      </button>
      {COLOURS.map((colour) => (
        <button
          key={colour}
          type="button"
          className="deck-chip deck-chip-button"
          aria-label={`Farve ${colour}`}
          title={`Farve ${colour}`}
          aria-pressed={current?.toUpperCase() === colour}
          style={{ background: colour }}
          onClick={() => onPick(colour)}
        />
      ))}
    </div>
  );
}

/** A field that shows `value` and stores its draft on leaving, when it changed. */
function useDraft(value: string, store: (draft: string) => void) {
  const [draft, setDraft] = useState(value);
  useEffect(() => setDraft(value), [value]);
  return {
    value: draft,
    onChange: (event: { target: { value: string } }) => setDraft(event.target.value),
    onBlur: () => {
      if (draft !== value) store(draft);
    },
  };
}

function NumberField({ label, value, onStore }: { label: string; value: number; onStore: (n: number) => void }) {
  const field = useDraft(String(Math.round(value)), (draft) => {
    const n = Number(draft.replace(',', '.'));
    onStore(draft.trim() !== '' && Number.isFinite(n) ? n : 0);
  });
  return (
    <label className="deck-number">
      <span>{label}</span>
      <input type="text" inputMode="numeric" aria-label={label} {...field} onKeyDown={(event) => event.key === 'Enter' && (event.target as HTMLInputElement).blur()} />
    </label>
  );
}

function ChartPane({ element, on }: { element: ChartElement; on: InspectorActions }) {
  const title = useDraft(element.title, (draft) => on.patch({ title: draft }));
  const tsv = useDraft(chartDataToTsv(element.data), (draft) => on.patch({ data: tsvToChartData(draft) }));
  return (
    <Pane title="Diagram">
      <label className="deck-field">
        <span>Diagramtype</span>
        <select aria-label="Diagramtype" value={element.chart} onChange={(event) => on.patch({ chart: event.target.value as ChartType })}>
          {CHART_TYPES.map((type) => (
            <option key={type.id} value={type.id}>
              {type.name}
            </option>
          ))}
        </select>
      </label>
      <input className="deck-input" placeholder="Titel" aria-label="Diagramtitel" {...title} />
      <label className="deck-field">
        <span>Tal (kolonner adskilt af tabulator — indsæt gerne fra et regneark)</span>
        <textarea className="deck-tsv" rows={6} {...tsv} />
      </label>
      {element.source && (
        <button type="button" className="deck-wide-button" onClick={on.refreshChart}>
          Opdatér fra arket ({element.source.range})
        </button>
      )}
    </Pane>
  );
}

export function Inspector({ deck, element, prefix, on }: Props) {
  const theme = THEMES[deck.theme] ?? THEMES.light;
  if (!element) {
    return (
      <aside className="deck-inspector" aria-label="Egenskaber">
        <h3>Slide</h3>
        <p className="deck-hint">Vælg et element på sliden for at ændre det. Dobbeltklik på tekst for at skrive.</p>
        <p className="deck-hint">
          {deck.slides.length} slides · tema “{theme.name}”.
        </p>
      </aside>
    );
  }
  const align = (value: TextAlign) => on.patch({ align: value });
  return (
    <aside className="deck-inspector" aria-label="Egenskaber">
      {element.type === 'text' && (
        <Pane title="Tekst">
          <div className="deck-row">
            <button type="button" className="deck-tool" onClick={() => on.patch({ size: smallerSize(element.size) })}>
              Mindre
            </button>
            <select aria-label="Skriftstørrelse" value={element.size} onChange={(event) => on.patch({ size: Number(event.target.value) })}>
              {sizeChoices(element.size).map((size) => (
                <option key={size} value={size}>
                  {size}
                </option>
              ))}
            </select>
            <button type="button" className="deck-tool" onClick={() => on.patch({ size: largerSize(element.size) })}>
              Større
            </button>
          </div>
          <div className="deck-row">
            <Toggle name="Fed" pressed={element.bold} onClick={() => on.patch({ bold: !element.bold })}>
              <Bold size={16} />
            </Toggle>
            <Toggle name="Kursiv" pressed={element.italic} onClick={() => on.patch({ italic: !element.italic })}>
              <Italic size={16} />
            </Toggle>
            <Toggle name="Punktopstilling" pressed={element.bullets} onClick={() => on.patch({ bullets: !element.bullets })}>
              <List size={16} />
            </Toggle>
          </div>
          <div className="deck-row">
            <Toggle name="Venstrestil" pressed={element.align === 'left'} onClick={() => align('left')}>
              <AlignLeft size={16} />
            </Toggle>
            <Toggle name="Centrér" pressed={element.align === 'center'} onClick={() => align('center')}>
              <AlignCenter size={16} />
            </Toggle>
            <Toggle name="Højrestil" pressed={element.align === 'right'} onClick={() => align('right')}>
              <AlignRight size={16} />
            </Toggle>
          </div>
          <label className="deck-check">
            <input
              type="checkbox"
              checked={element.role === 'title'}
              onChange={(event) => on.patch({ role: event.target.checked ? 'title' : 'body' })}
            />
            Slidens titel (bruges i oversigter og talekort)
          </label>
          <ColourRow
            themeColour={element.role === 'title' ? theme.title : theme.text}
            current={element.color}
            onPick={(color) => on.patch({ color })}
          />
        </Pane>
      )}
      {element.type === 'shape' && (
        <Pane title="Figur">
          <div className="deck-row">
            <Toggle name="Rektangel" pressed={element.shape === 'rect'} onClick={() => on.patch({ shape: 'rect' })}>
              Rektangel
            </Toggle>
            <Toggle name="Ellipse" pressed={element.shape === 'ellipse'} onClick={() => on.patch({ shape: 'ellipse' })}>
              Ellipse
            </Toggle>
          </div>
          <ColourRow themeColour={theme.accent} current={element.fill} onPick={(fill) => on.patch({ fill })} />
        </Pane>
      )}
      {element.type === 'chart' && <ChartPane key={element.id} element={element} on={on} />}
      {element.type === 'image' && (
        <Pane title="Billede">
          <button type="button" className="deck-wide-button" onClick={on.chooseImage}>
            {element.attachment ? 'Udskift billede' : 'Vælg billede'}
          </button>
          <div className="deck-row">
            <Toggle name="Vis hele billedet" pressed={element.fit === 'contain'} onClick={() => on.patch({ fit: 'contain' })}>
              Tilpas
            </Toggle>
            <Toggle name="Udfyld feltet (beskær)" pressed={element.fit === 'cover'} onClick={() => on.patch({ fit: 'cover' })}>
              Udfyld
            </Toggle>
          </div>
        </Pane>
      )}
      <Pane title="Placering">
        <div className="deck-grid">
          <NumberField label="X" value={element.x} onStore={(x) => on.patch({ x })} />
          <NumberField label="Y" value={element.y} onStore={(y) => on.patch({ y })} />
          <NumberField label="B" value={element.w} onStore={(w) => on.patch({ w })} />
          <NumberField label="H" value={element.h} onStore={(h) => on.patch({ h })} />
        </div>
        <div className="deck-row">
          <button type="button" className="deck-tool" onClick={on.front}>
            Læg forrest
          </button>
          <button type="button" className="deck-tool" onClick={on.back}>
            Læg bagerst
          </button>
        </div>
        <div className="deck-row">
          <button type="button" className="deck-tool" onClick={on.duplicate}>
            Dublér ({prefix}D)
          </button>
          <button type="button" className="deck-tool deck-danger" onClick={on.remove}>
            Slet ({prefix === '⌘' ? '⌫' : 'Delete'})
          </button>
        </div>
      </Pane>
    </aside>
  );
}
