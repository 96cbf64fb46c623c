// Picking notes for an assignment: to link as material (they stay in their
// subject) or to move into it. A blank search shows the subject's notes; a
// search looks through every note. Notes already in the assignment are left
// out, except those picked while the dialog is open, which stay marked.

import { useEffect, useState } from 'react';
import { Link2 } from 'lucide-react';
import { listNotes } from '../../data/notes';
import { searchAll } from '../../data/search/search';
import { KindIcon } from '../../shell/kit/noteKindIcons';
import { Button } from '../../shell/kit/Button';
import { classNames } from '../../shell/kit/format';
import { SearchField } from '../../shell/kit/inputs';
import { LoadError } from '../../shell/kit/LoadError';
import { Modal } from '../../shell/kit/Modal';
import { Spinner } from '../../shell/kit/page';
import { tintClass } from '../../shell/kit/subjects';

export type MaterialMode = 'link' | 'move';

const SEARCH_DELAY_MS = 150;
const LIMIT = 40;

interface Candidate {
  id: string;
  kind: string;
  title: string;
  color: string;
  place: string;
}

const TEXTS = {
  link: {
    title: 'Tilknyt materiale',
    description: 'Vælg noter, dokumenter eller ark fra dine fag. De bliver ikke kopieret — opgaven henviser bare til dem.',
    button: 'Tilknyt',
    done: 'Tilknyttet',
  },
  move: {
    title: 'Flyt ind i opgaven',
    description: 'Vælg noten, arket eller præsentationen. Den flyttes fra faget og ind i opgaven.',
    button: 'Flyt hertil',
    done: 'Flyttet',
  },
} as const;

async function candidates(text: string, subjectId: string): Promise<Candidate[]> {
  if (text.trim() === '') {
    const rows = await listNotes({ subjectId, limit: LIMIT });
    return rows.map((row) => ({
      id: row.id,
      kind: row.kind,
      title: row.title,
      color: row.subject_color,
      place: [row.subject_name, row.assignment_title ? `Opgave: ${row.assignment_title}` : ''].filter(Boolean).join(' · '),
    }));
  }
  const results = await searchAll(text, { limit: LIMIT, includeArchived: false });
  return results
    .filter((result) => result.doc.type === 'note')
    .map(({ doc }) => ({
      id: doc.id,
      kind: doc.kind,
      title: doc.title,
      color: doc.subjectColor,
      place: [doc.subjectName, doc.folderPath.join(' / '), doc.assignmentTitle ? `Opgave: ${doc.assignmentTitle}` : '']
        .filter(Boolean)
        .join(' · '),
    }));
}

export interface MaterialDialogProps {
  mode: MaterialMode;
  subjectId: string;
  /** Ids not offered: the assignment's items and its main text. */
  leftOut: ReadonlySet<string>;
  onPick: (noteId: string) => Promise<boolean>;
  onClose: () => void;
}

type Listing = { state: 'loading' } | { state: 'failed'; error: unknown } | { state: 'ready'; rows: Candidate[] };

export function MaterialDialog({ mode, subjectId, leftOut, onPick, onClose }: MaterialDialogProps) {
  const texts = TEXTS[mode];
  const [text, setText] = useState('');
  const [listing, setListing] = useState<Listing>({ state: 'loading' });
  const [picked, setPicked] = useState<ReadonlySet<string>>(new Set());
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    const run = () =>
      candidates(text, subjectId).then(
        (rows) => current && setListing({ state: 'ready', rows }),
        (error: unknown) => {
          console.error(error);
          if (current) setListing({ state: 'failed', error });
        },
      );
    const timer = text.trim() === '' ? (void run(), undefined) : setTimeout(() => void run(), SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [text, subjectId, attempt]);

  const pick = async (id: string) => {
    if (await onPick(id)) setPicked((current) => new Set([...current, id]));
  };

  const rows = listing.state === 'ready' ? listing.rows.filter((row) => picked.has(row.id) || !leftOut.has(row.id)) : [];

  return (
    <Modal open onClose={onClose} title={texts.title} description={texts.description} width="lg">
      <div className="material-dialog">
        <SearchField value={text} onChange={setText} placeholder="Søg i alle dine noter…" />
        <div className="material-dialog-list">
          {listing.state === 'loading' ? (
            <div className="assignments-list-spinner">
              <Spinner />
            </div>
          ) : listing.state === 'failed' ? (
            <LoadError title="Noterne kunne ikke indlæses" error={listing.error} onRetry={() => setAttempt((n) => n + 1)} />
          ) : rows.length === 0 ? (
            <p className="dashed-box">{text.trim() ? 'Ingen noter matcher.' : 'Faget har ingen noter, der ikke allerede er i opgaven.'}</p>
          ) : (
            rows.map((row) => (
              <div key={row.id} className="list-row">
                <span className={classNames('row-tile', 'row-tile-sm', tintClass(row.color), 'bg-tint', 'text-tint')}>
                  <KindIcon kind={row.kind} size={15} />
                </span>
                <span className="row-text">
                  <span className="row-title">{row.title}</span>
                  <span className="row-line">{row.place}</span>
                </span>
                {picked.has(row.id) ? (
                  <Button size="sm" variant="secondary" disabled>
                    {texts.done}
                  </Button>
                ) : (
                  <Button size="sm" variant="soft" icon={<Link2 size={14} aria-hidden />} onClick={() => void pick(row.id)}>
                    {texts.button}
                  </Button>
                )}
              </div>
            ))
          )}
        </div>
      </div>
    </Modal>
  );
}
