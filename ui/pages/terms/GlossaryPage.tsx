// The glossary ("Fagordbog"): saved terms and the terms found in the notes,
// by subject and topic. A found term is saved from its dialog (and linked to
// the notes it was found in) or dismissed for good.

import { useDeferredValue, useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { Plus, Search, Sparkles } from 'lucide-react';
import type { TermListRow } from '../../data/terms';
import { useLiveQuery } from '../../data/useLiveQuery';
import { Button } from '../../shell/kit/Button';
import { classNames } from '../../shell/kit/format';
import { Select, TextInput } from '../../shell/kit/inputs';
import { LoadError } from '../../shell/kit/LoadError';
import { Card, EmptyState, PageContainer, PageHeader, PageSpinner } from '../../shell/kit/page';
import { tintClass } from '../../shell/kit/subjects';
import { compareDanish } from '../../data/danishSort';
import type { DiscoveredTerm } from '../../glossary/discovery';
import { groupEntries, hideSuggestion, loadGlossary, type GlossaryEntry } from './glossaryData';
import { TermDialog } from '../../glossary/TermDialog';
import './terms.css';

type Open = { kind: 'new' } | { kind: 'found'; found: DiscoveredTerm } | null;

function EntryCard({ entry, onOpen }: { entry: GlossaryEntry; onOpen: () => void }) {
  if (entry.kind === 'saved') {
    const text = entry.term.definition || entry.term.explanation;
    return (
      <button type="button" className="glossary-card" onClick={onOpen}>
        <span className="glossary-card-name">{entry.term.name}</span>
        <span className="glossary-card-text">{text || 'Ingen definition endnu.'}</span>
      </button>
    );
  }
  return (
    <button
      type="button"
      className="glossary-card is-found"
      title="Fundet i dine noter — klik for at gemme eller skjule"
      onClick={onOpen}
    >
      <span className="glossary-card-name">
        {entry.found.name}
        <Sparkles size={14} aria-hidden="true" />
      </span>
      {(entry.found.definition || entry.found.sentence) && (
        <span className="glossary-card-text">{entry.found.definition || entry.found.sentence}</span>
      )}
    </button>
  );
}

export default function GlossaryPage() {
  const { data, error, reload } = useLiveQuery(loadGlossary, []);
  const [params, setParams] = useSearchParams();
  const [open, setOpen] = useState<Open>(null);
  const [search, setSearch] = useState('');
  const [subjectFilter, setSubjectFilter] = useState('all');
  const deferredSearch = useDeferredValue(search);
  const openTermId = params.get('term');

  const setTermParam = (id: string | null) =>
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        if (id) next.set('term', id);
        else next.delete('term');
        return next;
      },
      { replace: true },
    );
  const openTerm = (term: TermListRow) => {
    setOpen(null);
    setTermParam(term.id);
  };

  const header = (
    <PageHeader
      title="Fagordbog"
      subtitle="TAVRUN finder selv fagordene i dine noter og opgaver og sorterer dem efter fag og emne. Gem dem, du vil have med, og skjul resten."
      actions={
        <Button variant="primary" icon={<Plus size={16} aria-hidden="true" />} onClick={() => setOpen({ kind: 'new' })}>
          Nyt begreb
        </Button>
      }
    />
  );

  if (error && !data) {
    return (
      <PageContainer wide>
        {header}
        <Card>
          <LoadError title="Fagordbogen kunne ikke indlæses" error={error} onRetry={reload} />
        </Card>
      </PageContainer>
    );
  }
  if (!data) {
    return (
      <PageContainer wide>
        <PageSpinner />
      </PageContainer>
    );
  }

  const subjects = [...new Map(data.entries.map((entry) => [entry.subjectId, entry.subjectName])).entries()].sort((a, b) =>
    compareDanish(a[1], b[1]),
  );
  const groups = groupEntries(data.entries, subjectFilter, deferredSearch);
  const openSaved = openTermId ? data.terms.find((term) => term.id === openTermId) ?? null : null;

  return (
    <PageContainer wide>
      {header}
      {data.entries.length === 0 ? (
        <Card>
          <EmptyState
            title="Fagordbogen er tom"
            body="Skriv noter, så finder TAVRUN fagordene. Fx “Metafor: et billedligt udtryk”, “Inflation er …” eller ord skrevet med fed."
            actions={
              <Button variant="primary" onClick={() => setOpen({ kind: 'new' })}>
                Opret et begreb selv
              </Button>
            }
          />
        </Card>
      ) : (
        <>
          <div className="glossary-toolbar">
            <label className="glossary-search">
              <Search size={16} aria-hidden="true" />
              <TextInput
                value={search}
                placeholder="Søg efter et begreb eller emne…"
                aria-label="Søg efter et begreb eller emne"
                onChange={(event) => setSearch(event.target.value)}
              />
            </label>
            {subjects.length > 1 && (
              <Select aria-label="Filtrér på fag" value={subjectFilter} onChange={(event) => setSubjectFilter(event.target.value)}>
                <option value="all">Alle fag</option>
                {subjects.map(([id, name]) => (
                  <option key={id} value={id}>
                    {name}
                  </option>
                ))}
              </Select>
            )}
            {data.discoveredCount > 0 && (
              <span className="glossary-found">
                <Sparkles size={15} aria-hidden="true" />
                {`${data.discoveredCount} fundet i dine noter`}
              </span>
            )}
          </div>
          {groups.length === 0 ? (
            <Card>
              <p className="glossary-empty">Ingen begreber matcher.</p>
            </Card>
          ) : (
            <div className="glossary-subjects">
              {groups.map((subject) => (
                <section key={subject.subjectId} aria-label={subject.subjectName}>
                  <h2 className={classNames('glossary-subject-title', tintClass(subject.subjectColor))}>
                    <span className="glossary-dot" aria-hidden="true" />
                    {subject.subjectName}
                  </h2>
                  {subject.topics.map((topic) => (
                    <div key={topic.topic} className="glossary-topic">
                      <h3 className="glossary-topic-title">{`${topic.topic} · ${topic.entries.length}`}</h3>
                      <div className="glossary-grid">
                        {topic.entries.map((entry) => (
                          <EntryCard
                            key={entry.kind === 'saved' ? entry.term.id : `${entry.found.subjectId}:${entry.found.key}`}
                            entry={entry}
                            onOpen={() => (entry.kind === 'saved' ? openTerm(entry.term) : setOpen({ kind: 'found', found: entry.found }))}
                          />
                        ))}
                      </div>
                    </div>
                  ))}
                </section>
              ))}
            </div>
          )}
        </>
      )}
      {open?.kind === 'new' && (
        <TermDialog savedTerms={data.terms} onOpenTerm={openTerm} onClose={() => setOpen(null)} />
      )}
      {open?.kind === 'found' && (
        <TermDialog
          start={{
            name: open.found.name,
            subject_id: open.found.subjectId,
            definition: open.found.definition,
            example: open.found.definition ? '' : open.found.sentence,
          }}
          foundIn={open.found.noteIds.map((id) => ({ id, title: data.noteTitles.get(id) ?? 'Note' }))}
          onDismiss={() => hideSuggestion(open.found.key)}
          savedTerms={data.terms}
          onOpenTerm={openTerm}
          onClose={() => setOpen(null)}
        />
      )}
      {openSaved && (
        <TermDialog
          key={openSaved.id}
          term={openSaved}
          savedTerms={data.terms}
          onOpenTerm={openTerm}
          onClose={() => setTermParam(null)}
        />
      )}
    </PageContainer>
  );
}
