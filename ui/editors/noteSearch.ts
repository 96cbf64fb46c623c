// The notes a note picker lists: the most recently changed ones for a blank
// text, otherwise the notes among the search results.

import { listNotes } from '../data/notes';

export interface PickableNote {
  id: string;
  title: string;
  kind: string;
  subjectColor: string;
  /** "<subject> · <folder> · …" */
  place: string;
}

export const PICKER_LIMIT = 30;

export async function recentNotes(): Promise<PickableNote[]> {
  const rows = await listNotes({ limit: PICKER_LIMIT });
  return rows.map((row) => ({ id: row.id, title: row.title, kind: row.kind, subjectColor: row.subject_color, place: row.subject_name }));
}

/** Notes whose title holds the text, until the search index answers this. */
export async function findNotes(text: string): Promise<PickableNote[]> {
  const wanted = text.trim().toLocaleLowerCase('da');
  const rows = await listNotes();
  return rows
    .filter((row) => row.title.toLocaleLowerCase('da').includes(wanted))
    .slice(0, PICKER_LIMIT)
    .map((row) => ({ id: row.id, title: row.title, kind: row.kind, subjectColor: row.subject_color, place: row.subject_name }));
}
