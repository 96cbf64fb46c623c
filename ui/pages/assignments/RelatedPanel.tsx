// The panel beside the text: notes from the student's archive that share the
// words of what they are writing, with a look inside one and a way to link it.

import { useState, useSyncExternalStore } from 'react';
import { Archive, ArrowLeft, Check, ExternalLink, Folder, Info, Link2, PanelRightClose, Sparkles } from 'lucide-react';
import { linkNoteToAssignment } from '../../data/assignments';
import { getNote, type NoteRow } from '../../data/notes';
import type { SearchDoc } from '../../data/search/search';
import { editorFor, EditorSuspense } from '../../editors/registry';
import { KindIcon } from '../../shell/kit/noteKindIcons';
import { Button } from '../../shell/kit/Button';
import { classNames } from '../../shell/kit/format';
import { Highlight } from '../../shell/kit/Highlight';
import { LoadError } from '../../shell/kit/LoadError';
import { Spinner } from '../../shell/kit/page';
import { tintClass } from '../../shell/kit/subjects';
import { useAction } from '../../shell/kit/useAction';
import type { RelatedRequests } from './relatedRequests';

export const PANEL_KEY = 'tavrun.relevantPanel';

/** Open unless stored as closed; storage that cannot be read counts as open. */
export function readPanelOpen(): boolean {
  try {
    return window.localStorage.getItem(PANEL_KEY) !== 'closed';
  } catch {
    return true;
  }
}

export function storePanelOpen(open: boolean): void {
  try {
    window.localStorage.setItem(PANEL_KEY, open ? 'open' : 'closed');
  } catch {
    // A panel that forgets its state on restart is no reason to fail.
  }
}

function PlaceLine({ doc }: { doc: SearchDoc }) {
  return (
    <span className="related-place">
      {doc.subjectName} · {doc.yearName}
      {doc.folderPath.length > 0 && (
        <>
          <Folder size={12} aria-hidden />
          {doc.folderPath.join(' / ')}
        </>
      )}
      {doc.assignmentTitle && ` · Opgave: ${doc.assignmentTitle}`}
    </span>
  );
}

export interface RelatedPanelProps {
  requests: RelatedRequests;
  assignmentId: string;
  linkedIds: ReadonlySet<string>;
  onClose: () => void;
  onOpenNote: (noteId: string) => void;
}

type Opened = { doc: SearchDoc; note: NoteRow | null | undefined; error?: unknown };

export function RelatedPanel({ requests, assignmentId, linkedIds, onClose, onOpenNote }: RelatedPanelProps) {
  const state = useSyncExternalStore(requests.subscribe, requests.getState);
  const action = useAction();
  const [opened, setOpened] = useState<Opened | null>(null);

  const open = (doc: SearchDoc) => {
    setOpened({ doc, note: undefined });
    getNote(doc.id).then(
      (note) => setOpened((current) => (current?.doc.id === doc.id ? { doc, note } : current)),
      (error: unknown) => setOpened((current) => (current?.doc.id === doc.id ? { doc, note: null, error } : current)),
    );
  };
  const link = (noteId: string) => void action(linkNoteToAssignment, 'Tilknyttet opgaven — se fanen Materiale')(assignmentId, noteId);

  return (
    <aside className="related-panel" aria-label="Relevante noter">
      <div className="related-head">
        {opened ? (
          <Button variant="ghost" size="sm" icon={<ArrowLeft size={14} aria-hidden />} onClick={() => setOpened(null)}>
            Alle forslag
          </Button>
        ) : (
          <span className="related-title">
            <Sparkles size={15} aria-hidden /> Relevante noter
          </span>
        )}
        {state.searching && <Spinner />}
        <Button variant="ghost" size="icon" title="Skjul panel" aria-label="Skjul panel" onClick={onClose}>
          <PanelRightClose size={16} aria-hidden />
        </Button>
      </div>
      <div className="related-body">
        {opened ? (
          <OpenedNote
            opened={opened}
            linked={linkedIds.has(opened.doc.id)}
            onLink={() => link(opened.doc.id)}
            onOpen={() => onOpenNote(opened.doc.id)}
            onRetry={() => open(opened.doc)}
          />
        ) : (
          <>
            {state.error !== null && !state.searching && (
              <LoadError compact title="Søgningen kunne ikke gennemføres" error={state.error} onRetry={() => requests.retry()} />
            )}
            {state.terms.length > 0 && (
              <div className="related-terms">
                Søger efter{' '}
                <span title="Ord fra din opgave — teksten omkring markøren vægter mest. Ingen AI, alt sker lokalt.">
                  <Info size={12} aria-label="Ord fra din opgave — teksten omkring markøren vægter mest. Ingen AI, alt sker lokalt." />
                </span>
                {state.terms.map((term) => (
                  <span key={term} className="chip-static">
                    {term}
                  </span>
                ))}
              </div>
            )}
            {state.results.length === 0 ? (
              <p className="field-note">
                {state.terms.length > 0
                  ? 'Ingen af dine noter matcher det, du skriver om lige nu.'
                  : 'Begynd at skrive — så dukker noter om samme emne op her.'}
              </p>
            ) : (
              state.results.map(({ doc, snippet }) => (
                <button
                  key={`${doc.type}:${doc.id}`}
                  type="button"
                  className={classNames('related-result', doc.archived && 'is-archived')}
                  onClick={() => open(doc)}
                >
                  <span className="related-result-head">
                    <span className={classNames('row-tile', 'row-tile-sm', tintClass(doc.subjectColor), 'bg-tint', 'text-tint')}>
                      <KindIcon kind={doc.kind} size={14} />
                    </span>
                    <span className="row-title">{doc.title}</span>
                    {doc.archived && (
                      <span className="badge-archived" title="Noten er arkiveret">
                        <Archive size={10} strokeWidth={2.6} aria-hidden="true" />
                        Arkiv
                      </span>
                    )}
                    {linkedIds.has(doc.id) && (
                      <span className="badge-brand" title="Allerede tilknyttet opgaven">
                        I opgaven
                      </span>
                    )}
                  </span>
                  <PlaceLine doc={doc} />
                  <span className="related-snippet">
                    <Highlight text={snippet.text} ranges={snippet.ranges} />
                  </span>
                </button>
              ))
            )}
          </>
        )}
      </div>
    </aside>
  );
}

function OpenedNote({
  opened, linked, onLink, onOpen, onRetry,
}: {
  opened: Opened;
  linked: boolean;
  onLink: () => void;
  onOpen: () => void;
  onRetry: () => void;
}) {
  const { doc, note, error } = opened;
  const Preview = editorFor(note?.kind ?? doc.kind).Preview;
  return (
    <div className="related-opened">
      <PlaceLine doc={doc} />
      <h3 className="material-heading">{doc.title}</h3>
      <div className="material-create">
        {linked ? (
          <Button size="sm" variant="secondary" disabled icon={<Check size={14} aria-hidden />}>
            Tilknyttet opgaven
          </Button>
        ) : (
          <Button size="sm" variant="soft" icon={<Link2 size={14} aria-hidden />} onClick={onLink}>
            Tilknyt til opgaven
          </Button>
        )}
        <Button size="sm" variant="ghost" icon={<ExternalLink size={14} aria-hidden />} onClick={onOpen}>
          Åbn note
        </Button>
      </div>
      <div className="related-preview">
        {error ? (
          <LoadError compact title="Noten kunne ikke indlæses" error={error} onRetry={onRetry} />
        ) : note === undefined ? (
          <Spinner />
        ) : note === null ? (
          <p className="field-note">Noten findes ikke længere.</p>
        ) : note.content_text.trim() === '' ? (
          <p className="field-note">Noten er tom.</p>
        ) : (
          <EditorSuspense>
            <Preview json={note.content_json} />
          </EditorSuspense>
        )}
      </div>
      <p className="field-note">Din opgave er gemt — du kan roligt åbne noten og gå tilbage.</p>
    </div>
  );
}
