// The subjects of one school year as coloured tiles, with chips to switch
// between the years of the same education. The shown year comes from the
// address (?year=), else the active year.

import { useState, type KeyboardEvent } from 'react';
import { useNavigate, useSearchParams } from 'react-router-dom';
import { FolderInput, FolderPlus, MoreHorizontal } from 'lucide-react';
import { listSubjectsForYear, type SubjectRow, type SubjectRowWithCounts } from '../data/subjects';
import { useLiveQuery } from '../data/useLiveQuery';
import { listYears, type YearRow } from '../data/years';
import { useActiveContext } from '../shell/ActiveContext';
import { Menu } from '../shell/Menu';
import { Button } from '../shell/kit/Button';
import { useCreateDialogs } from '../shell/kit/createDialogs';
import { useDialogs } from '../shell/kit/dialogs';
import { classNames, plural } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { Card, EmptyState, PageContainer, PageHeader, PageSpinner } from '../shell/kit/page';
import { SubjectBadge, tintClass } from '../shell/kit/subjects';
import { useAction } from '../shell/kit/useAction';
import { ImportDialog } from '../import/ImportDialog';
import { EditSubjectDialog, subjectMenuItems } from './subjectActions';
import { NoYearYet } from './AddYearButton';
import './pages.css';

function isArchivedYear(year: YearRow): boolean {
  return Boolean(year.archived_at || year.education_archived_at);
}

export default function SubjectsPage() {
  const { education, year: activeYear, loading: contextLoading } = useActiveContext();
  const [params, setParams] = useSearchParams();
  const create = useCreateDialogs();
  const [editing, setEditing] = useState<SubjectRow | null>(null);
  const [importing, setImporting] = useState(false);

  const shownYearId = params.get('year') ?? activeYear?.id ?? null;
  const { data: years, error: yearsError, reload: reloadYears } = useLiveQuery(listYears, []);
  const {
    data: subjects,
    error: subjectsError,
    reload: reloadSubjects,
  } = useLiveQuery(() => (shownYearId ? listSubjectsForYear(shownYearId) : Promise.resolve([])), [shownYearId]);

  if (yearsError) {
    return (
      <PageContainer>
        <PageHeader title="Fag" />
        <Card>
          <LoadError title="Dine skoleår kunne ikke indlæses" error={yearsError} onRetry={reloadYears} />
        </Card>
      </PageContainer>
    );
  }

  if (contextLoading || !years) {
    return (
      <PageContainer>
        <PageSpinner />
      </PageContainer>
    );
  }

  const shownYear = years.find((year) => year.id === shownYearId) ?? null;
  const chipEducationId = shownYear?.education_id ?? education?.id ?? null;
  const chips = years.filter((year) => year.education_id === chipEducationId);

  if (chips.length === 0) {
    return (
      <NoYearYet
        title="Fag"
        education={education}
        yearBody="Fag hører til et skoleår. Tilføj dit første skoleår, så kan du oprette fag."
        educationBody="Fag hører til et skoleår. Opret din uddannelse og dit første skoleår, så kan du tilføje fag."
      />
    );
  }

  const newSubject = () => create?.newSubject(shownYear?.id ?? null);

  return (
    <PageContainer>
      <PageHeader
        eyebrow={shownYear?.education_name ?? 'Fag'}
        title={shownYear ? `Fag · ${shownYear.name}` : 'Fag'}
        subtitle={
          shownYear && isArchivedYear(shownYear)
            ? 'Dette skoleår er arkiveret. Alt indhold er bevaret og kan stadig redigeres.'
            : 'Hvert fag er sit eget arbejdsområde — organisér mapper, noter, dokumenter og filer, som du vil.'
        }
        actions={
          <>
            <Button icon={<FolderInput size={16} aria-hidden="true" />} onClick={() => setImporting(true)}>
              Importér mapper
            </Button>
            <Button variant="primary" icon={<FolderPlus size={16} aria-hidden="true" />} onClick={newSubject}>
              Nyt fag
            </Button>
          </>
        }
      />

      <div className="year-chips" role="group" aria-label="Skoleår">
        {chips.map((year) => (
          <button
            key={year.id}
            type="button"
            className={classNames('year-chip', year.id === shownYear?.id && 'is-chosen', isArchivedYear(year) && 'is-faded')}
            aria-pressed={year.id === shownYear?.id}
            onClick={() => setParams({ year: year.id })}
          >
            {year.name}
          </button>
        ))}
      </div>

      {subjectsError ? (
        <Card>
          <LoadError title="Fagene kunne ikke indlæses" error={subjectsError} onRetry={reloadSubjects} />
        </Card>
      ) : !subjects ? (
        <PageSpinner />
      ) : subjects.length === 0 ? (
        <Card>
          <EmptyState
            title="Ingen fag i dette skoleår"
            body="Opret dine fag — du vælger selv navne, farver og ikoner."
            actions={
              <Button variant="primary" onClick={newSubject}>
                Opret fag
              </Button>
            }
          />
        </Card>
      ) : (
        <div className="subject-grid">
          {subjects.map((subject) => (
            <SubjectTile key={subject.id} subject={subject} onEdit={setEditing} />
          ))}
        </div>
      )}

      {editing && <EditSubjectDialog key={editing.id} subject={editing} onClose={() => setEditing(null)} />}
      {importing && <ImportDialog onClose={() => setImporting(false)} />}
    </PageContainer>
  );
}

function SubjectTile({ subject, onEdit }: { subject: SubjectRowWithCounts; onEdit: (subject: SubjectRow) => void }) {
  const navigate = useNavigate();
  const { confirm } = useDialogs();
  const action = useAction();
  const open = () => navigate(`/subjects/${subject.id}`);
  const onKeyDown = (event: KeyboardEvent) => {
    // Enter on the menu button inside must not open the subject too.
    if (event.key === 'Enter' && event.target === event.currentTarget) open();
  };

  return (
    <div
      role="link"
      tabIndex={0}
      className={classNames('subject-tile', tintClass(subject.color), 'bg-tint')}
      onClick={open}
      onKeyDown={onKeyDown}
    >
      <div className="subject-tile-top">
        <SubjectBadge icon={subject.icon} color={subject.color} size="lg" />
        <Menu
          items={subjectMenuItems(subject, { confirm, action, onEdit })}
          trigger={(props) => (
            <Button variant="ghost" size="icon" className="subject-tile-menu" aria-label="Handlinger for fag" {...props}>
              <MoreHorizontal size={18} aria-hidden="true" />
            </Button>
          )}
        />
      </div>
      <div className="subject-tile-name">{subject.name}</div>
      <div className="subject-tile-line">
        {plural(subject.note_count, 'note', 'noter')}
        {subject.assignment_count > 0 && ` · ${plural(subject.assignment_count, 'opgave', 'opgaver')}`}
      </div>
    </div>
  );
}
