// The icon of each note kind, for the kind cards of the new-note dialog. The
// editor registry draws the same icons; the kit cannot import it (editors sit
// above the kit), so the four icons are named here too.

import { FileText, Presentation, ScrollText, Table2, type LucideIcon } from 'lucide-react';
import type { NoteKind } from '../../data/noteKinds';

export const NOTE_KIND_ICONS: Readonly<Record<NoteKind, LucideIcon>> = {
  note: FileText,
  document: ScrollText,
  sheet: Table2,
  presentation: Presentation,
};
