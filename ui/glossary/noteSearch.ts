// The notes a note picker lists: the most recently changed ones for a blank
// text, otherwise the notes among the search results.

import { listNotes } from '../data/notes';
import { searchAll } from '../data/search/search';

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

/** The notes among the search results for `text`, with their place "<subject> · <folder> · …". */
export async function findNotes(text: string): Promise<PickableNote[]> {
  const results = await searchAll(text, { limit: PICKER_LIMIT, includeArchived: false });
  return results
    .filter((result) => result.doc.type === 'note')
    .map(({ doc }) => ({
      id: doc.id,
      title: doc.title,
      kind: doc.kind,
      subjectColor: doc.subjectColor,
      place: [doc.subjectName, ...doc.folderPath].join(' · '),
    }));
}
