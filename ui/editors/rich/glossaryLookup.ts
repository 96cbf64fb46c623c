// The glossary lookup of the selected text: the name looked for, and the
// term of exactly that name, linked to the note being edited when found and
// read again with its subject for the term dialog.

import type { EditorState } from '@tiptap/pm/state';
import { cutText } from '../../data/textCut';
import { findTermByName, getTerm, linkTermToNote, type TermListRow } from '../../data/terms';

const NAME_MAX = 100;

/** The selection's text (inline nodes apart by spaces), trimmed, without trailing punctuation, at most 100 units. */
export function lookupName(state: EditorState): string {
  const { from, to } = state.selection;
  const text = state.doc.textBetween(from, to, ' ', ' ').trim().replace(/[.,;:!?]+$/, '').trim();
  return cutText(text, NAME_MAX).trim();
}

/** The term named `name` (any letter case), linked to `noteId` when both exist; null when there is none. */
export async function lookUpTerm(name: string, noteId: string | null): Promise<TermListRow | null> {
  if (!name) return null;
  const term = await findTermByName(name);
  if (!term) return null;
  if (noteId) await linkTermToNote(term.id, noteId);
  return getTerm(term.id);
}
