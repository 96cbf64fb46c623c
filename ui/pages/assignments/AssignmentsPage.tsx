// The assignments of the active school year, by subject and by status. The
// chosen subject lives in the address (?subject=), replaced in place; the
// status tab is page state. Assignments of archived subjects are left out of
// the list as they are left out of the side card and its counts, so the sum
// beside "Alle fag" always matches what "Aktive" shows.

import { useState } from 'react';
import { useNavigate, useSearchParams } from 'react-router-dom';
import { FolderPlus, Layers, PenLine } from 'lucide-react';
import { listAssignments } from '../../data/assignments';
import { listSubjectsForYear, type SubjectRowWithCounts } from '../../data/subjects';
import { useLiveQuery } from '../../data/useLiveQuery';
import { useActiveContext } from '../../shell/ActiveContext';
import { Button } from '../../shell/kit/Button';
import { useCreateDialogs } from '../../shell/kit/createDialogs';
import { classNames } from '../../shell/kit/format';
import { LoadError } from '../../shell/kit/LoadError';
import { Card, EmptyState, PageContainer, PageHeader, PageSpinner, Spinner } from '../../shell/kit/page';
import { SubjectBadge } from '../../shell/kit/subjects';
import { NoYearYet } from '../AddYearButton';
import { AssignmentRow } from '../AssignmentRow';
import './assignments.css';

type StatusTab = 'active' | 'done';

export default function AssignmentsPage() {
  const { education, year, loading } = useActiveContext();

  if (loading) return <PageSpinner />;
  if (!year) {
    return (
      <NoYearYet
        title="Opgaver"
        education={education}
        yearBody="Opgaver hører til et fag i et skoleår. Tilføj dit første skoleår for at komme i gang."
        educationBody="Opgaver hører til et fag. Opret din uddannelse, et skoleår og dine fag."
      />
    );
  }
  return <YearAssignments key={year.id} yearId={year.id} yearName={year.name} educationName={education?.name ?? ''} />;
}

function YearAssignments({ yearId, yearName, educationName }: { yearId: string; yearName: string; educationName: string }) {
  const navigate = useNavigate();
  const create = useCreateDialogs();
  const [params, setParams] = useSearchParams();
  const [status, setStatus] = useState<StatusTab>('active');
  const subjects = useLiveQuery(() => listSubjectsForYear(yearId), [yearId]);
  const chosen = subjects.data?.find((subject) => subject.id === params.get('subject')) ?? null;
  const chosenId = chosen?.id ?? null;

  const choose = (subjectId: string | null) => {
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        if (subjectId) next.set('subject', subjectId);
        else next.delete('subject');
        return next;
      },
      { replace: true },
    );
  };
  const start = () => navigate(chosenId ? `/assignments/new?subject=${chosenId}` : '/assignments/new');

  const header = (
    <PageHeader
      eyebrow={`${educationName} · ${yearName}`}
      title={chosen ? `Opgaver i ${chosen.name}` : 'Opgaver'}
      subtitle="Vælg et fag for at se dets opgaver — skrevet med dine tidligere noter lige ved hånden."
      actions={
        <Button variant="primary" icon={<PenLine size={16} aria-hidden />} disabled={!subjects.data?.length} onClick={start}>
          Start opgave
        </Button>
      }
    />
  );

  if (subjects.error) {
    return (
      <PageContainer wide>
        {header}
        <Card>
          <LoadError title="Dine fag kunne ikke indlæses" error={subjects.error} onRetry={subjects.reload} />
        </Card>
      </PageContainer>
    );
  }
  if (!subjects.data) {
    return (
      <PageContainer wide>
        {header}
        <PageSpinner />
      </PageContainer>
    );
  }
  if (subjects.data.length === 0) {
    return (
      <PageContainer wide>
        {header}
        <Card>
          <EmptyState
            title={`Ingen fag i ${yearName}`}
            body="En opgave hører altid til et fag. Opret dine fag først."
            actions={
              <Button variant="primary" icon={<FolderPlus size={16} aria-hidden />} onClick={() => create?.newSubject(yearId)}>
                Opret fag
              </Button>
            }
          />
        </Card>
      </PageContainer>
    );
  }

  return (
    <PageContainer wide>
      {header}
      <div className="assignments-columns">
        <SubjectSide subjects={subjects.data} chosenId={chosenId} onChoose={choose} />
        <div className="assignments-main">
          <div className="segmented" role="group" aria-label="Status">
            {(['active', 'done'] as const).map((tab) => (
              <button
                key={tab}
                type="button"
                className={classNames('segmented-button', status === tab && 'is-chosen')}
                aria-pressed={status === tab}
                onClick={() => setStatus(tab)}
              >
                {tab === 'active' ? 'Aktive' : 'Afleverede'}
              </button>
            ))}
          </div>
          <AssignmentList
            yearId={yearId}
            status={status}
            subjects={subjects.data}
            chosen={chosen}
            onStart={start}
          />
        </div>
      </div>
    </PageContainer>
  );
}

function SubjectSide({
  subjects, chosenId, onChoose,
}: {
  subjects: SubjectRowWithCounts[];
  chosenId: string | null;
  onChoose: (id: string | null) => void;
}) {
  const total = subjects.reduce((sum, subject) => sum + subject.assignment_count, 0);
  return (
    <Card className="assignments-side">
      <h2 className="side-heading">Dine fag</h2>
      <div className="side-entries">
        <button
          type="button"
          className={classNames('side-entry', chosenId === null && 'is-chosen')}
          aria-pressed={chosenId === null}
          onClick={() => onChoose(null)}
        >
          <span className="side-entry-all" aria-hidden>
            <Layers size={15} />
          </span>
          <span className="side-entry-name">Alle fag</span>
          {total > 0 && <span className="side-entry-count">{total}</span>}
        </button>
        {subjects.map((subject) => (
          <button
            key={subject.id}
            type="button"
            className={classNames('side-entry', chosenId === subject.id && 'is-chosen')}
            aria-pressed={chosenId === subject.id}
            onClick={() => onChoose(subject.id)}
          >
            <SubjectBadge icon={subject.icon} color={subject.color} size="sm" />
            <span className="side-entry-name">{subject.name}</span>
            {subject.assignment_count > 0 && <span className="side-entry-count">{subject.assignment_count}</span>}
          </button>
        ))}
      </div>
    </Card>
  );
}

function AssignmentList({
  yearId, status, subjects, chosen, onStart,
}: {
  yearId: string;
  status: StatusTab;
  subjects: SubjectRowWithCounts[];
  chosen: SubjectRowWithCounts | null;
  onStart: () => void;
}) {
  const chosenId = chosen?.id;
  const list = useLiveQuery(() => listAssignments({ status, yearId, subjectId: chosenId }), [status, yearId, chosenId]);
  const shownSubjects = new Set(subjects.map((subject) => subject.id));
  const rows = list.data?.filter((row) => shownSubjects.has(row.subject_id));
  const where = chosen ? ` i ${chosen.name}` : '';

  return (
    <Card className="assignments-list">
      {list.error ? (
        <LoadError title="Opgaverne kunne ikke indlæses" error={list.error} onRetry={list.reload} />
      ) : !rows ? (
        <div className="assignments-list-spinner">
          <Spinner />
        </div>
      ) : rows.length === 0 ? (
        status === 'active' ? (
          <EmptyState
            compact
            title={`Ingen aktive opgaver${where}`}
            body="Når du starter en opgave, viser TAVRUN relevante noter fra dit arkiv, mens du skriver."
            actions={
              <Button variant="primary" onClick={onStart}>
                Start opgave
              </Button>
            }
          />
        ) : (
          <EmptyState compact title={`Ingen afleverede opgaver${where} endnu`} />
        )
      ) : (
        rows.map((row) => <AssignmentRow key={row.id} a={row} />)
      )}
    </Card>
  );
}
