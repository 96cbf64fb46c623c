// The four note kinds and their texts. Kept in the data layer because the
// note insert stores a kind's default title when a note is made without one.

export type NoteKind = 'note' | 'document' | 'sheet' | 'presentation';

export interface NoteKindInfo {
  label: string;
  newLabel: string;
  defaultTitle: string;
  hint: string;
}

/** The kinds in the order of every kind picker and row of create buttons. */
export const NOTE_KIND_LIST: readonly NoteKind[] = ['note', 'document', 'sheet', 'presentation'];

export const NOTE_KINDS: Readonly<Record<NoteKind, NoteKindInfo>> = {
  note: {
    label: 'Note',
    newLabel: 'Ny note',
    defaultTitle: 'Unavngivet note',
    hint: 'Hurtige noter fra timen',
  },
  document: {
    label: 'Dokument',
    newLabel: 'Nyt dokument',
    defaultTitle: 'Unavngivet dokument',
    hint: 'Længere tekst med sidelayout',
  },
  sheet: {
    label: 'Ark',
    newLabel: 'Nyt ark',
    defaultTitle: 'Unavngivet ark',
    hint: 'Tabeller som tekst — indsæt fra Excel',
  },
  presentation: {
    label: 'Præsentation',
    newLabel: 'Ny præsentation',
    defaultTitle: 'Unavngivet præsentation',
    hint: 'Slides med talekort — eksport til PDF og PowerPoint',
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
