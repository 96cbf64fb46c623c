// Choosing the source and page of a citation. The assignment's own sources
// come first; a new source can be made on the way and is then chosen.

import { useEffect, useMemo, useState } from 'react';
import { Plus } from 'lucide-react';
import { listAssignmentSources, listSources, type SourceRow } from '../../../data/sources';
import { Button } from '../../../shell/kit/Button';
import { classNames } from '../../../shell/kit/format';
import { Field, SearchField, TextInput } from '../../../shell/kit/inputs';
import { LoadError } from '../../../shell/kit/LoadError';
import { Modal } from '../../../shell/kit/Modal';
import { Spinner } from '../../../shell/kit/page';
import { inTextCitation, NO_TITLE, referenceText } from './apa';
import { SourceDialog } from './SourceDialog';
import './sources.css';

export interface CitationPickerProps {
  assignmentId: string | null;
  initial?: { source: string; page: string };
  onInsert: (source: SourceRow, page: string) => void;
  onClose: () => void;
}

interface Library {
  sources: SourceRow[];
  inAssignment: ReadonlySet<string>;
}

type Load = { state: 'loading' } | { state: 'failed'; error: unknown } | { state: 'ready'; library: Library };

async function loadLibrary(assignmentId: string | null): Promise<Library> {
  const [sources, own] = await Promise.all([listSources(), assignmentId ? listAssignmentSources(assignmentId) : Promise.resolve([])]);
  return { sources, inAssignment: new Set(own.map((source) => source.id)) };
}

/** Sources whose title, authors, year or container hold the query; the assignment's first, then library order. */
export function pickerList(library: Library, query: string): SourceRow[] {
  const needle = query.trim().toLowerCase();
  const matching = library.sources.filter((source) =>
    [source.title, source.authors, source.year, source.container].some((text) => text.toLowerCase().includes(needle)),
  );
  return [...matching.filter((s) => library.inAssignment.has(s.id)), ...matching.filter((s) => !library.inAssignment.has(s.id))];
}

export function CitationPicker({ assignmentId, initial, onInsert, onClose }: CitationPickerProps) {
  const [load, setLoad] = useState<Load>({ state: 'loading' });
  const [attempt, setAttempt] = useState(0);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState<string | null>(initial?.source ?? null);
  const [page, setPage] = useState(initial?.page ?? '');
  const [creating, setCreating] = useState(false);

  useEffect(() => {
    let current = true;
    loadLibrary(assignmentId).then(
      (library) => current && setLoad({ state: 'ready', library }),
      (error: unknown) => {
        console.error(error);
        if (current) setLoad({ state: 'failed', error });
      },
    );
    return () => {
      current = false;
    };
  }, [assignmentId, attempt]);

  const library = load.state === 'ready' ? load.library : null;
  const rows = useMemo(() => (library ? pickerList(library, query) : []), [library, query]);
  const chosen = library?.sources.find((source) => source.id === selected) ?? null;
  const insert = (source: SourceRow | null) => {
    if (source) onInsert(source, page.trim());
  };

  if (creating) {
    return (
      <SourceDialog
        assignmentId={assignmentId}
        onSaved={(id) => {
          setSelected(id);
          setAttempt((n) => n + 1);
        }}
        onClose={() => setCreating(false)}
      />
    );
  }

  return (
    <Modal
      open
      onClose={onClose}
      width="lg"
      title={initial ? 'Ret kildehenvisning' : 'Indsæt kildehenvisning'}
      footer={
        <>
          <Button variant="ghost" icon={<Plus size={14} aria-hidden />} onClick={() => setCreating(true)}>
            Ny kilde
          </Button>
          <span className="modal-footer-gap" />
          <Button variant="ghost" onClick={onClose}>
            Annullér
          </Button>
          <Button variant="primary" disabled={!chosen} onClick={() => insert(chosen)}>
            {initial ? 'Gem' : 'Indsæt'}
          </Button>
        </>
      }
    >
      <div className="citation-picker">
        <SearchField value={query} onChange={setQuery} placeholder="Søg i dine kilder…" />
        <div className="citation-picker-list" role="listbox" aria-label="Kilder">
          {load.state === 'loading' ? (
            <Spinner />
          ) : load.state === 'failed' ? (
            <LoadError title="Dine kilder kunne ikke indlæses" error={load.error} onRetry={() => setAttempt((n) => n + 1)} />
          ) : rows.length === 0 ? (
            <p className="dashed-box">
              {load.library.sources.length > 0 ? 'Ingen kilder matcher.' : 'Du har ingen kilder endnu — tryk “Ny kilde”.'}
            </p>
          ) : (
            rows.map((source) => (
              <button
                key={source.id}
                type="button"
                role="option"
                aria-selected={source.id === selected}
                className={classNames('picker-row', source.id === selected && 'is-chosen')}
                onClick={() => setSelected(source.id)}
                onDoubleClick={() => insert(source)}
              >
                <span className="picker-row-title">
                  {source.title.trim() || NO_TITLE}
                  {load.library.inAssignment.has(source.id) && <span className="badge-brand">I opgaven</span>}
                </span>
                <span className="picker-row-line">{referenceText(source)}</span>
              </button>
            ))
          )}
        </div>
        <Field label="Side(r)">
          <TextInput value={page} placeholder="Fx 12 eller 12-15" onChange={(event) => setPage(event.target.value)} />
        </Field>
        {chosen && (
          <p className="field-note">
            Indsættes som <strong>{inTextCitation(chosen, page)}</strong>
          </p>
        )}
      </div>
    </Modal>
  );
}
