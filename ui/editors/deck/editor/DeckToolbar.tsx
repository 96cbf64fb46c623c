// The editor's toolbar, in its fixed order: new slide, new elements, the text
// check, the theme, the history; on the right the cue cards, export and
// presenting.

import { ChevronDown, Image, Plus, Redo2, Shapes, BarChart3, Type, Undo2 } from 'lucide-react';
import type { ReactNode } from 'react';
import { Menu } from '../../../shell/Menu';
import { CheckToggle } from '../../check/CheckToggle';
import type { DeckFormat } from '../files/exportDeck';
import { LAYOUTS, type LayoutId, type ShapeKind, THEME_IDS, THEMES, type ThemeId } from '../model/deckFormat';

export interface ToolbarActions {
  newSlide: (layout: LayoutId) => void;
  addText: () => void;
  addImage: () => void;
  openChartPicker: () => void;
  addShape: (shape: ShapeKind) => void;
  toggleCheck: () => void;
  setTheme: (theme: ThemeId) => void;
  undo: () => void;
  redo: () => void;
  toggleCards: () => void;
  exportAs: (format: DeckFormat) => void;
  present: (withCards: boolean) => void;
}

interface Props {
  prefix: string;
  theme: ThemeId;
  canUndo: boolean;
  canRedo: boolean;
  checkOn: boolean;
  cardsOpen: boolean;
  /** An export is being written: the export menu waits. */
  exporting?: boolean;
  on: ToolbarActions;
}

function MenuButton({
  label,
  icon,
  ...props
}: {
  label: string;
  icon?: ReactNode;
  disabled?: boolean;
  onClick: (event: React.MouseEvent) => void;
  'aria-expanded': boolean;
}) {
  return (
    <button type="button" className="deck-tool deck-tool-text" {...props}>
      {icon}
      {label}
      <ChevronDown size={14} aria-hidden />
    </button>
  );
}

const Divider = () => <span className="deck-toolbar-divider" aria-hidden="true" />;

export function DeckToolbar({ prefix, theme, canUndo, canRedo, checkOn, cardsOpen, exporting = false, on }: Props) {
  const redoKeys = prefix === '⌘' ? '⌘⇧Z' : 'Ctrl+Shift+Z';
  return (
    <div className="deck-toolbar" role="toolbar" aria-label="Værktøjer til præsentationen">
      <Menu
        align="start"
        trigger={(props) => <MenuButton label="Ny slide" icon={<Plus size={16} aria-hidden />} {...props} />}
        items={LAYOUTS.map((layout) => ({ label: layout.name, onSelect: () => on.newSlide(layout.id) }))}
      />
      <Divider />
      <button type="button" className="deck-tool deck-tool-text" onClick={on.addText}>
        <Type size={16} aria-hidden />
        Tekstfelt
      </button>
      <button type="button" className="deck-tool deck-tool-text" onClick={on.addImage}>
        <Image size={16} aria-hidden />
        Billede
      </button>
      <button type="button" className="deck-tool deck-tool-text" onClick={on.openChartPicker}>
        <BarChart3 size={16} aria-hidden />
        Diagram
      </button>
      <Menu
        align="start"
        trigger={(props) => <MenuButton label="Figur" icon={<Shapes size={16} aria-hidden />} {...props} />}
        items={[
          { label: 'Rektangel', onSelect: () => on.addShape('rect') },
          { label: 'Cirkel / ellipse', onSelect: () => on.addShape('ellipse') },
        ]}
      />
      <CheckToggle on={checkOn} onClick={on.toggleCheck} />
      <Divider />
      <Menu
        align="start"
        trigger={(props) => <MenuButton label={`Tema: ${THEMES[theme].name}`} {...props} />}
        items={THEME_IDS.map((id) => ({ label: `${id === theme ? '✓ ' : ''}${THEMES[id].name}`, onSelect: () => on.setTheme(id) }))}
      />
      <Divider />
      <button type="button" className="deck-tool" aria-label="Fortryd" title={`Fortryd (${prefix}Z)`} disabled={!canUndo} onClick={on.undo}>
        <Undo2 size={16} />
      </button>
      <button type="button" className="deck-tool" aria-label="Gentag" title={`Gentag (${redoKeys})`} disabled={!canRedo} onClick={on.redo}>
        <Redo2 size={16} />
      </button>
      <span className="deck-toolbar-space" />
      <button type="button" className="deck-tool deck-tool-text" aria-pressed={cardsOpen} onClick={on.toggleCards}>
        Talekort
      </button>
      <Menu
        trigger={(props) => <MenuButton label={exporting ? 'Eksporterer…' : 'Eksportér'} disabled={exporting} {...props} />}
        items={[
          { label: 'PDF (.pdf)', onSelect: () => on.exportAs('pdf') },
          { label: 'PowerPoint (.pptx)', onSelect: () => on.exportAs('pptx') },
        ]}
      />
      <Menu
        trigger={(props) => <MenuButton label="Præsentér" {...props} />}
        items={[
          { label: 'Præsentér', onSelect: () => on.present(false) },
          { label: 'Præsentér med talekort', onSelect: () => on.present(true) },
        ]}
      />
    </div>
  );
}
