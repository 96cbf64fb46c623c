// The rich-text toolbar: formats, blocks, insertions, the table group while
// the caret is in a table, and undo/redo. Buttons never take the focus from
// the text.

import type { ReactNode } from 'react';
import type { Editor } from '@tiptap/core';
import { useEditorState } from '@tiptap/react';
import {
  BetweenHorizontalEnd, BetweenVerticalEnd, BookA, Bold, Code, Columns2, FileSymlink, Heading1, Heading2, Heading3,
  ImagePlus, Italic, Library, Link2, List, ListChecks, ListOrdered, Minus, PanelTop, Pilcrow, Quote, Redo2, Rows2,
  Strikethrough, Table, TextQuote, Trash2, Underline, Undo2, type LucideIcon,
} from 'lucide-react';
import { modifierPrefix } from '../../shell/shortcuts';
import { classNames } from '../../shell/kit/format';
import { insertMathCalc } from '../abc/mathCalcView';
import { CheckToggle } from '../check/CheckToggle';
import { insertBibliography } from './sources/sourceNodes';

export interface ToolbarActions {
  onLink: () => void;
  onNoteLink: () => void;
  /** Looks the selected text up in the glossary. */
  onGlossary: () => void;
  /** Absent where citations cannot be chosen. */
  onCitation?: () => void;
  /** Absent while pictures cannot be stored. */
  onImage?: () => void;
  /** The text check's switch. */
  check?: { on: boolean; onToggle: () => void };
}

interface ToolState {
  paragraph: boolean;
  h1: boolean;
  h2: boolean;
  h3: boolean;
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  bulletList: boolean;
  orderedList: boolean;
  taskList: boolean;
  blockquote: boolean;
  codeBlock: boolean;
  link: boolean;
  table: boolean;
  canUndo: boolean;
  canRedo: boolean;
}

function readState(editor: Editor): ToolState {
  return {
    paragraph: editor.isActive('paragraph'),
    h1: editor.isActive('heading', { level: 1 }),
    h2: editor.isActive('heading', { level: 2 }),
    h3: editor.isActive('heading', { level: 3 }),
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    bulletList: editor.isActive('bulletList'),
    orderedList: editor.isActive('orderedList'),
    taskList: editor.isActive('taskList'),
    blockquote: editor.isActive('blockquote'),
    codeBlock: editor.isActive('codeBlock'),
    link: editor.isActive('link'),
    table: editor.isActive('table'),
    canUndo: editor.can().undo(),
    canRedo: editor.can().redo(),
  };
}

function ToolButton({
  title, label, icon: Icon, active, disabled, onPress, children,
}: {
  title: string;
  /** The accessible name when it differs from the title. */
  label?: string;
  icon?: LucideIcon;
  active?: boolean;
  disabled?: boolean;
  onPress: () => void;
  children?: ReactNode;
}) {
  return (
    <button
      type="button"
      className={classNames('tool-button', active && 'is-active', children !== undefined && 'tool-button-text')}
      title={title}
      aria-label={label ?? title}
      aria-pressed={active ?? false}
      disabled={disabled}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onPress}
    >
      {Icon && <Icon size={17} aria-hidden />}
      {children}
    </button>
  );
}

const Separator = () => <span className="tool-separator" aria-hidden />;

export function Toolbar({ editor, actions }: { editor: Editor; actions: ToolbarActions }) {
  const state = useEditorState({ editor, selector: ({ editor: current }) => readState(current) });
  const mod = modifierPrefix();
  const chain = () => editor.chain().focus();

  return (
    <div className="rich-toolbar" role="toolbar" aria-label="Formatering">
      <ToolButton title="Brødtekst" icon={Pilcrow} active={state.paragraph} onPress={() => chain().setParagraph().run()} />
      <ToolButton title="Overskrift 1" icon={Heading1} active={state.h1} onPress={() => chain().toggleHeading({ level: 1 }).run()} />
      <ToolButton title="Overskrift 2" icon={Heading2} active={state.h2} onPress={() => chain().toggleHeading({ level: 2 }).run()} />
      <ToolButton title="Overskrift 3" icon={Heading3} active={state.h3} onPress={() => chain().toggleHeading({ level: 3 }).run()} />
      <Separator />
      <ToolButton title={`Fed (${mod}B)`} icon={Bold} active={state.bold} onPress={() => chain().toggleBold().run()} />
      <ToolButton title={`Kursiv (${mod}I)`} icon={Italic} active={state.italic} onPress={() => chain().toggleItalic().run()} />
      <ToolButton title={`Understreget (${mod}U)`} icon={Underline} active={state.underline} onPress={() => chain().toggleUnderline().run()} />
      <ToolButton title="Gennemstreget" icon={Strikethrough} active={state.strike} onPress={() => chain().toggleStrike().run()} />
      <Separator />
      <ToolButton title="Punktliste" icon={List} active={state.bulletList} onPress={() => chain().toggleBulletList().run()} />
      <ToolButton title="Nummereret liste" icon={ListOrdered} active={state.orderedList} onPress={() => chain().toggleOrderedList().run()} />
      <ToolButton title="Tjekliste" icon={ListChecks} active={state.taskList} onPress={() => chain().toggleTaskList().run()} />
      <ToolButton title="Citat" icon={Quote} active={state.blockquote} onPress={() => chain().toggleBlockquote().run()} />
      <ToolButton title="Kodeblok" icon={Code} active={state.codeBlock} onPress={() => chain().toggleCodeBlock().run()} />
      <ToolButton title="Skillelinje" icon={Minus} onPress={() => chain().setHorizontalRule().run()} />
      <Separator />
      <ToolButton title="Link" icon={Link2} active={state.link} onPress={actions.onLink} />
      {actions.onImage && (
        <ToolButton title="Indsæt billede (eller indsæt/træk et billede direkte ind)" icon={ImagePlus} onPress={actions.onImage} />
      )}
      <ToolButton title="Link til en anden note (eller skriv [[)" icon={FileSymlink} onPress={actions.onNoteLink} />
      <ToolButton
        title="Fagordbog — markér et ord for at slå det op eller gemme det som begreb"
        icon={BookA}
        onPress={actions.onGlossary}
      />
      {actions.onCitation && (
        <ToolButton title="Kildehenvisning — henvis til en kilde, fx (Hansen, 2020, s. 12)" icon={TextQuote} onPress={actions.onCitation} />
      )}
      <ToolButton
        title="Litteraturliste — viser automatisk de kilder, du henviser til"
        icon={Library}
        onPress={() => insertBibliography(editor)}
      />
      <ToolButton
        title="Abc+ — regn med bogstaver: skriv fx 5a+2(2-3a) eller 2x+3=7 og tryk Enter"
        label="Abc+ regn med bogstaver"
        onPress={() => insertMathCalc(editor)}
      >
        Abc+
      </ToolButton>
      {actions.check && <CheckToggle on={actions.check.on} onClick={actions.check.onToggle} />}
      <ToolButton
        title="Indsæt tabel (3 × 3 med overskriftsrække)"
        icon={Table}
        active={state.table}
        onPress={() => chain().insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run()}
      />
      {state.table && (
        <>
          <Separator />
          <span className="tool-caption">Tabel</span>
          <ToolButton title="Ny række under" icon={BetweenHorizontalEnd} onPress={() => chain().addRowAfter().run()} />
          <ToolButton title="Ny kolonne til højre" icon={BetweenVerticalEnd} onPress={() => chain().addColumnAfter().run()} />
          <ToolButton title="Slet række" icon={Rows2} onPress={() => chain().deleteRow().run()} />
          <ToolButton title="Slet kolonne" icon={Columns2} onPress={() => chain().deleteColumn().run()} />
          <ToolButton title="Overskriftsrække til/fra" icon={PanelTop} onPress={() => chain().toggleHeaderRow().run()} />
          <ToolButton title="Slet tabel" icon={Trash2} onPress={() => chain().deleteTable().run()} />
        </>
      )}
      <Separator />
      <ToolButton title={`Fortryd (${mod}Z)`} icon={Undo2} disabled={!state.canUndo} onPress={() => chain().undo().run()} />
      <ToolButton title={`Gentag (${mod}⇧Z)`} icon={Redo2} disabled={!state.canRedo} onPress={() => chain().redo().run()} />
    </div>
  );
}
