// The term dialog as the editor's "Fagordbog" button opens it: the term the
// selection named, or a new term by that name linked to the note. A related
// term opened from the dialog takes its place.

import { useState } from 'react';
import { listTerms, type TermListRow } from '../../data/terms';
import { useLiveQuery } from '../../data/useLiveQuery';
import { TermDialog } from '../../glossary/TermDialog';

export interface LookedUp {
  /** The saved term of the selected name, or null for a new one. */
  term: TermListRow | null;
  name: string;
}

export function TermLookup({ found, noteId, onClose }: { found: LookedUp; noteId: string | null; onClose: () => void }) {
  const [shown, setShown] = useState(found);
  // Without the saved terms the related names are plain text; the dialog works either way.
  const { data: saved } = useLiveQuery(listTerms, [], { tables: ['term', 'subject'] });
  return (
    <TermDialog
      key={shown.term?.id ?? ''}
      term={shown.term}
      start={shown.term ? undefined : { name: shown.name }}
      noteId={noteId}
      savedTerms={saved ?? []}
      onOpenTerm={(term) => setShown({ term, name: term.name })}
      onClose={onClose}
    />
  );
}
