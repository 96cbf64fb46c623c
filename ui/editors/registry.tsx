// The editor registry: for each note kind its texts, icon, page frame, the
// editor that opens it and the read-only preview. Editors and previews are
// loaded on first use.

import { lazy, Suspense, type ComponentType, type LazyExoticComponent, type ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import { NOTE_KIND_LIST, NOTE_KINDS, type NoteKind, type NoteKindInfo } from '../data/noteKinds';
import { NOTE_KIND_ICONS } from '../shell/kit/noteKindIcons';
import type { CheckKind } from './contentGuard';
import type { EditorProps, PreviewProps } from './editorProps';

export type EditorFrame = 'plain' | 'paper' | 'full';

export interface EditorEntry extends NoteKindInfo {
  kind: NoteKind;
  icon: LucideIcon;
  frame: EditorFrame;
  /** What the content guard checks this kind's content as. */
  checkKind: CheckKind;
  Editor: LazyExoticComponent<ComponentType<EditorProps>>;
  Preview: LazyExoticComponent<ComponentType<PreviewProps>>;
}

const RichItemEditor = lazy(() => import('./rich/RichItemEditor'));
const NoteViewer = lazy(() => import('./rich/NoteViewer'));
// The sheet and presentation editors come later; until then their content is
// shown as readable text, never in an editor that could save over it.
const ReadableContentEditor = lazy(() => import('./ReadableContent'));
const ReadableContentPreview = lazy(() => import('./ReadableContent').then((module) => ({ default: module.ReadableText })));

const FRAMES: Record<NoteKind, EditorFrame> = { note: 'plain', document: 'paper', sheet: 'full', presentation: 'full' };
const CHECK_KINDS: Record<NoteKind, CheckKind> = { note: 'text', document: 'text', sheet: 'sheet', presentation: 'deck' };

function entry(kind: NoteKind): EditorEntry {
  const rich = kind === 'note' || kind === 'document';
  return {
    kind,
    ...NOTE_KINDS[kind],
    icon: NOTE_KIND_ICONS[kind],
    frame: FRAMES[kind],
    checkKind: CHECK_KINDS[kind],
    Editor: rich ? RichItemEditor : ReadableContentEditor,
    Preview: rich ? NoteViewer : ReadableContentPreview,
  };
}

export const EDITOR_REGISTRY: Readonly<Record<NoteKind, EditorEntry>> = {
  note: entry('note'),
  document: entry('document'),
  sheet: entry('sheet'),
  presentation: entry('presentation'),
};

/** The registry in kind order, for kind pickers and rows of create buttons. */
export const EDITOR_LIST: readonly EditorEntry[] = NOTE_KIND_LIST.map((kind) => EDITOR_REGISTRY[kind]);

/** The entry of `kind`; a kind this version does not know opens as a plain note. */
export function editorFor(kind: string | null | undefined): EditorEntry {
  const known = NOTE_KIND_LIST.find((name) => name === kind);
  return known ? EDITOR_REGISTRY[known] : EDITOR_REGISTRY.note;
}

/** The waiting frame around an editor or preview while its code loads. */
export function EditorSuspense({ children }: { children: ReactNode }) {
  return <Suspense fallback={<div className="editor-loading">Indlæser…</div>}>{children}</Suspense>;
}
