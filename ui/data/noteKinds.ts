// The four note kinds, their texts and their stored format. Kept in the data
// layer because the note insert stores a kind's default title when a note is
// made without one, and queries pick the rich texts by kind.

export type NoteKind = 'note' | 'document' | 'sheet' | 'presentation';

export interface NoteKindInfo {
  label: string;
  newLabel: string;
  defaultTitle: string;
  hint: string;
  /** Whether the stored content is a rich text document; the one place that says so. */
  richText: boolean;
  /** What an assignment's main text of this kind is called; none for kinds an assignment does not start as. */
  assignmentLabel?: string;
}

/** The kinds in the order of every kind picker and row of create buttons. */
export const NOTE_KIND_LIST: readonly NoteKind[] = ['note', 'document', 'sheet', 'presentation'];

export const NOTE_KINDS: Readonly<Record<NoteKind, NoteKindInfo>> = {
  note: {
    label: 'Note',
    newLabel: 'Ny note',
    defaultTitle: 'Unavngivet note',
    hint: 'Hurtige noter fra timen',
    richText: true,
  },
  document: {
    label: 'Dokument',
    newLabel: 'Nyt dokument',
    defaultTitle: 'Unavngivet dokument',
    hint: 'Længere tekst med sidelayout',
    richText: true,
    assignmentLabel: 'Tekst',
  },
  sheet: {
    label: 'Ark',
    newLabel: 'Nyt ark',
    defaultTitle: 'Unavngivet ark',
    hint: 'Tabeller som tekst — indsæt fra Excel',
    richText: false,
    assignmentLabel: 'Regneark',
  },
  presentation: {
    label: 'Præsentation',
    newLabel: 'Ny præsentation',
    defaultTitle: 'Unavngivet præsentation',
    hint: 'Slides med talekort — eksport til PDF og PowerPoint',
    richText: false,
    assignmentLabel: 'Præsentation',
  },
};

/** `kind` when this version knows it; any other kind counts as a plain note. */
export function knownKind(kind: string | null | undefined): NoteKind {
  return NOTE_KIND_LIST.find((name) => name === kind) ?? 'note';
}

/** The record of `kind`; a kind this version does not know counts as a plain note. */
export function kindInfo(kind: string | null | undefined): NoteKindInfo {
  return NOTE_KINDS[knownKind(kind)];
}

/** Whether a note of `kind` holds a rich text document; a kind this version does not know counts as a plain note. */
export function isRichText(kind: string | null | undefined): boolean {
  return NOTE_KINDS[knownKind(kind)].richText;
}

/** The kinds whose content is rich text, in kind order. */
export const RICH_TEXT_KINDS: readonly NoteKind[] = NOTE_KIND_LIST.filter((kind) => NOTE_KINDS[kind].richText);
