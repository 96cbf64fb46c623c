// The rich-text editor: toolbar, editing surface, statistics line and the
// dialogs it opens. Every change is reported as the document's stored JSON
// and plain text. Both are worked out from the (immutable) document of that
// change when first read, so an autosave that keeps only the newest change
// serialises once per save rather than once per keystroke.

import { useEffect, useRef, useState } from 'react';
import type { Editor } from '@tiptap/core';
import type { Node as PMNode } from '@tiptap/pm/model';
import { EditorContent, useEditor } from '@tiptap/react';
import { useNavigate } from 'react-router-dom';
import { useDialogs } from '../../shell/kit/dialogs';
import { classNames } from '../../shell/kit/format';
import { useToast } from '../../shell/kit/toast';
import { useAction } from '../../shell/kit/useAction';
import type { ImageDropTarget } from '../../attachments/imageDropTargets';
import { useImageDropTarget } from '../../attachments/useImageDropTarget';
import { modifierPrefix } from '../../shell/shortcuts';
import { textAroundCaret } from './caretText';
import { editorExtensions, insertImage, OPEN_NOTE_EVENT, PICK_LINK_EVENT, type OpenNoteDetail } from './editorBehaviour';
import type { ContentChange } from '../editorProps';
import { usePictureChooser } from '../../attachments/usePictureChooser';
import type { PickedFile } from '../../data/attachments';
import { NotePicker } from '../../glossary/NotePicker';
import { EDIT_CITATION_EVENT, insertCitation, updateCitation, type EditCitationDetail } from './citations';
import { CitationPicker } from './sources/CitationPicker';
import { inTextCitation } from './sources/apa';
import { linkSourceToAssignment, type SourceRow } from '../../data/sources';
import type { PickableNote } from '../../glossary/noteSearch';
import { parseContent, plainText, serializeDocument } from './richDocument';
import { DEFAULT_PLACEHOLDER, isAllowedLinkAddress } from './richExtensions';
import { lookUpTerm, lookupName } from './glossaryLookup';
import { TermLookup, type LookedUp } from './TermLookup';
import { textStatsLine } from './textStats';
import { Toolbar } from './Toolbar';
import { RichCheckPanel } from '../check/RichCheckPanel';
import { useCheckOn } from '../check/useCheckOn';
import './rich.css';

const STATS_DELAY_MS = 250;

export const LINK_REFUSED_MESSAGE = 'Linket kan ikke bruges. Skriv en webadresse (https://…) eller en mailadresse (mailto:…).';

/** The change of one document: its stored JSON and plain text, each computed once, when first read. */
export function documentChange(doc: PMNode): ContentChange {
  let json: string | undefined;
  let text: string | undefined;
  return {
    get json() {
      json ??= serializeDocument(doc);
      return json;
    },
    get text() {
      text ??= plainText(doc);
      return text;
    },
  };
}

export interface RichEditorProps {
  initialJson: string;
  onChange: (change: ContentChange) => void;
  onUploadImage?: (file: PickedFile) => Promise<string>;
  placeholder?: string;
  className?: string;
  toolbarClassName?: string;
  onEditor?: (editor: Editor) => void;
  onSelectionText?: (text: string) => void;
  assignmentId?: string | null;
  noteId?: string | null;
}

export const EDITOR_SURFACE_LABEL = 'Tekst';

/** Keeps the newest value of a callback prop for handlers made once. */
function useLatest<T>(value: T) {
  const ref = useRef(value);
  ref.current = value;
  return ref;
}

export function RichEditor({
  initialJson, onChange, onUploadImage, placeholder = DEFAULT_PLACEHOLDER, className, toolbarClassName, onEditor,
  onSelectionText, noteId = null, assignmentId = null,
}: RichEditorProps) {
  const navigate = useNavigate();
  const dialogs = useDialogs();
  const toast = useToast();
  const action = useAction();
  const latest = useLatest({ onChange, onUploadImage, onEditor, onSelectionText });
  const [stats, setStats] = useState('');
  const [pickerOpen, setPickerOpen] = useState(false);
  const [lookedUp, setLookedUp] = useState<LookedUp | null>(null);
  const [checkOn, setCheckOn] = useCheckOn();
  // The citation being chosen: a new one at the caret, or the one double-clicked.
  const [citing, setCiting] = useState<{ edit: EditCitationDetail | null } | null>(null);
  const statsTimer = useRef<ReturnType<typeof setTimeout>>();
  const wrapper = useRef<HTMLDivElement>(null);
  const canUpload = onUploadImage !== undefined;

  const reportCaret = (current: Editor) => {
    const report = latest.current.onSelectionText;
    if (report) report(textAroundCaret(current.state.doc, current.state.selection.head));
  };
  const scheduleStats = (doc: PMNode) => {
    clearTimeout(statsTimer.current);
    statsTimer.current = setTimeout(() => setStats(textStatsLine(plainText(doc))), STATS_DELAY_MS);
  };

  const editor = useEditor({
    extensions: editorExtensions(placeholder, {
      onUploadImage: canUpload ? (file) => latest.current.onUploadImage!(file) : undefined,
    }),
    content: parseContent(initialJson),
    shouldRerenderOnTransaction: false,
    immediatelyRender: false,
    editorProps: {
      attributes: {
        class: classNames('prose-tavrun', 'rich-surface', className),
        // A screen reader names the writing surface, as it does the title field above it.
        role: 'textbox',
        'aria-multiline': 'true',
        'aria-label': EDITOR_SURFACE_LABEL,
      },
    },
    onCreate: ({ editor: created }) => {
      setStats(textStatsLine(plainText(created.state.doc)));
      latest.current.onEditor?.(created);
      reportCaret(created);
    },
    onUpdate: ({ editor: changed }) => {
      latest.current.onChange(documentChange(changed.state.doc));
      reportCaret(changed);
      scheduleStats(changed.state.doc);
    },
    onSelectionUpdate: ({ editor: changed }) => reportCaret(changed),
  });

  useEffect(() => () => clearTimeout(statsTimer.current), []);

  useEffect(() => {
    const element = wrapper.current;
    if (!element) return undefined;
    const pick = () => setPickerOpen(true);
    const open = (event: Event) => navigate(`/notes/${(event as CustomEvent<OpenNoteDetail>).detail.id}`);
    const editCitation = (event: Event) => setCiting({ edit: (event as CustomEvent<EditCitationDetail>).detail });
    element.addEventListener(PICK_LINK_EVENT, pick);
    element.addEventListener(OPEN_NOTE_EVENT, open);
    element.addEventListener(EDIT_CITATION_EVENT, editCitation);
    return () => {
      element.removeEventListener(PICK_LINK_EVENT, pick);
      element.removeEventListener(OPEN_NOTE_EVENT, open);
      element.removeEventListener(EDIT_CITATION_EVENT, editCitation);
    };
  }, [navigate, editor]);

  // Where pictures go: chosen with the toolbar, or, while this editor is the
  // newest target, dropped anywhere in the window or dragged from the file list.
  const imageTarget: ImageDropTarget | null =
    canUpload && editor
      ? {
          upload: (file) => latest.current.onUploadImage!(file),
          place: (attachment, name, point) => {
            const at = point ? editor.view.posAtCoords({ left: point.x, top: point.y })?.pos : undefined;
            insertImage(editor.view, attachment, name, at ?? editor.state.selection.to);
            editor.commands.focus();
          },
        }
      : null;
  useImageDropTarget(imageTarget);

  const pictures = usePictureChooser(imageTarget);

  if (!editor) return null;

  const editLink = async () => {
    const current = editor.getAttributes('link').href as string | undefined;
    const answer = await dialogs.prompt({
      title: current ? 'Redigér link' : 'Indsæt link',
      label: 'Webadresse',
      initial: current ?? 'https://',
      confirmLabel: 'Gem link',
      description: `Links åbnes i din browser med ${modifierPrefix()}klik.`,
    });
    if (answer === null) return;
    const chain = editor.chain().focus().extendMarkRange('link');
    if (answer === '' || answer === 'https://') {
      chain.unsetLink().run();
      return;
    }
    if (!isAllowedLinkAddress(answer)) {
      toast(LINK_REFUSED_MESSAGE, 'error');
      return;
    }
    if (editor.state.selection.empty && !current) {
      chain.insertContent({ type: 'text', text: answer, marks: [{ type: 'link', attrs: { href: answer } }] }).run();
    } else {
      chain.setLink({ href: answer }).run();
    }
  };

  const insertNoteLink = (note: PickableNote) => {
    setPickerOpen(false);
    editor
      .chain()
      .focus()
      .insertContent([{ type: 'noteLink', attrs: { note: note.id, label: note.title } }, { type: 'text', text: ' ' }])
      .run();
  };

  const lookUpSelection = action(async () => {
    const name = lookupName(editor.state);
    setLookedUp({ term: await lookUpTerm(name, noteId), name });
  });

  const placeCitation = (source: SourceRow, page: string) => {
    const edit = citing?.edit ?? null;
    setCiting(null);
    const attrs = { source: source.id, page, label: inTextCitation(source, page) };
    if (edit) updateCitation(editor, edit.pos, attrs);
    else insertCitation(editor, attrs);
    if (assignmentId) void action(linkSourceToAssignment)(assignmentId, source.id);
  };

  return (
    <div className="rich-editor" ref={wrapper}>
      <div className={classNames('rich-toolbar-container', toolbarClassName)}>
        <Toolbar
          editor={editor}
          actions={{
            onLink: () => void editLink(),
            onNoteLink: () => setPickerOpen(true),
            onGlossary: () => void lookUpSelection(),
            onCitation: () => setCiting({ edit: null }),
            onImage: canUpload ? () => void pictures.choose() : undefined,
            check: { on: checkOn, onToggle: () => setCheckOn(!checkOn) },
          }}
        />
        {checkOn && (
          <RichCheckPanel
            editor={editor}
            onClose={() => {
              setCheckOn(false);
              editor.commands.focus();
            }}
          />
        )}
      </div>
      <EditorContent editor={editor} />
      <div className="text-stats" data-testid="text-stats" aria-hidden>
        {stats}
      </div>
      {pictures.input}
      {citing && (
        <CitationPicker
          assignmentId={assignmentId}
          initial={citing.edit ? { source: citing.edit.source, page: citing.edit.page } : undefined}
          onInsert={placeCitation}
          onClose={() => {
            setCiting(null);
            editor.commands.focus();
          }}
        />
      )}
      {lookedUp && (
        <TermLookup
          found={lookedUp}
          noteId={noteId}
          onClose={() => {
            setLookedUp(null);
            editor.commands.focus();
          }}
        />
      )}
      {pickerOpen && (
        <NotePicker
          title="Link til en note"
          excludeId={noteId}
          onPick={insertNoteLink}
          onClose={() => {
            setPickerOpen(false);
            editor.commands.focus();
          }}
        />
      )}
    </div>
  );
}
