// The glossary terms linked to one note, as chips in the note page's
// connections: each opens its term, and one more makes a new term linked to
// the note.

import { useState } from 'react';
import { BookA, Plus } from 'lucide-react';
import { listNoteTerms, listTerms, type TermListRow } from '../../data/terms';
import { useLiveQuery } from '../../data/useLiveQuery';
import { LoadError } from '../../shell/kit/LoadError';
import { TermDialog } from '../../glossary/TermDialog';

type Open = { kind: 'term'; term: TermListRow } | { kind: 'new' } | null;

const TERM_TABLES = ['term', 'term_note', 'subject'];

export function NoteTerms({ noteId }: { noteId: string }) {
  const { data, error, reload } = useLiveQuery(
    async () => {
      const [linked, saved] = await Promise.all([listNoteTerms(noteId), listTerms()]);
      return { linked, saved };
    },
    [noteId],
    { tables: TERM_TABLES },
  );
  const [open, setOpen] = useState<Open>(null);
  if (error && !data) {
    return (
      <div className="connection-group">
        <LoadError compact title="Begreberne kunne ikke indlæses" error={error} onRetry={reload} />
      </div>
    );
  }
  if (!data) return null;
  const close = () => setOpen(null);
  const openTerm = (term: TermListRow) => setOpen({ kind: 'term', term });

  return (
    <div className="connection-group">
      <div className="connection-label">
        <BookA size={14} aria-hidden />
        Begreber
      </div>
      <div className="connection-chips">
        {data.linked.map((term) => (
          <button key={term.id} type="button" className="connection-chip" onClick={() => openTerm(term)}>
            {term.name}
          </button>
        ))}
        <button type="button" className="connection-chip connection-chip-muted" onClick={() => setOpen({ kind: 'new' })}>
          <Plus size={14} aria-hidden /> Begreb
        </button>
      </div>
      {open?.kind === 'term' && (
        <TermDialog key={open.term.id} term={open.term} savedTerms={data.saved} onOpenTerm={openTerm} onClose={close} />
      )}
      {open?.kind === 'new' && <TermDialog noteId={noteId} savedTerms={data.saved} onOpenTerm={openTerm} onClose={close} />}
    </div>
  );
}
