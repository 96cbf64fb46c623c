// The icon of each note kind, drawn by note lists, pickers and the kind
// cards of the new-note dialog. It sits in the kit so that everything below
// the editors can draw a kind; the editor registry lists the same icons.

import { FileText, Presentation, ScrollText, Table2, type LucideIcon } from 'lucide-react';
import { knownKind, type NoteKind } from '../../data/noteKinds';

export const NOTE_KIND_ICONS: Readonly<Record<NoteKind, LucideIcon>> = {
  note: FileText,
  document: ScrollText,
  sheet: Table2,
  presentation: Presentation,
};

/** The icon of `kind`; a kind this version does not know is drawn as a plain note. */
export function KindIcon({ kind, size = 17, className }: { kind: string | null | undefined; size?: number; className?: string }) {
  const Icon = NOTE_KIND_ICONS[knownKind(kind)];
  return <Icon size={size} className={className} aria-hidden />;
}
