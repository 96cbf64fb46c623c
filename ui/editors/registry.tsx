// The editor registry: for each note kind its texts and icon with the record
// its folder gives (frame, content check, editor, preview, download). A new
// kind is its folder and one line here.

import { Suspense, type ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import { knownKind, NOTE_KIND_LIST, NOTE_KINDS, type NoteKind, type NoteKindInfo } from '../data/noteKinds';
import { downloadLabel, type DownloadChoice } from '../export/choices';
import { NOTE_KIND_ICONS } from '../shell/kit/noteKindIcons';
import type { KindRecord } from './kindRecord';
import { DECK_KIND } from './deck/deckKind';
import { richKind } from './rich/richKind';
import { SHEET_KIND } from './sheet/editor/sheetKind';

export type { EditorFrame } from './kindRecord';

export interface EditorEntry extends NoteKindInfo, KindRecord {
  kind: NoteKind;
  icon: LucideIcon;
}

function entry(kind: NoteKind, record: KindRecord): EditorEntry {
  return { kind, ...NOTE_KINDS[kind], icon: NOTE_KIND_ICONS[kind], ...record };
}

export const EDITOR_REGISTRY: Readonly<Record<NoteKind, EditorEntry>> = {
  note: entry('note', richKind('plain')),
  document: entry('document', richKind('paper')),
  sheet: entry('sheet', SHEET_KIND),
  presentation: entry('presentation', DECK_KIND),
};

/** The registry in kind order, for kind pickers and rows of create buttons. */
export const EDITOR_LIST: readonly EditorEntry[] = NOTE_KIND_LIST.map((kind) => EDITOR_REGISTRY[kind]);

/** The entry of `kind`; a kind this version does not know opens as a plain note. */
export function editorFor(kind: string | null | undefined): EditorEntry {
  return EDITOR_REGISTRY[knownKind(kind)];
}

/** The download entries of a note of `kind`, in menu order; none for a kind this version does not know. */
export function downloadChoices(kind: string): DownloadChoice[] {
  const known = NOTE_KIND_LIST.find((name) => name === kind);
  const formats = known ? (EDITOR_REGISTRY[known].download?.formats ?? []) : [];
  return formats.map((format) => ({ format, label: downloadLabel(format) }));
}

/** The waiting frame around an editor or preview while its code loads. */
export function EditorSuspense({ children }: { children: ReactNode }) {
  return <Suspense fallback={<div className="editor-loading">Indlæser…</div>}>{children}</Suspense>;
}
