// The student's history of educations, each with its school years: the
// active ones first, the archived ones below. Archiving is the normal way to
// finish something; deleting is permanent and always names what goes with it.

import { useNavigate } from 'react-router-dom';
import {
  Archive, ArchiveRestore, CalendarDays, CircleCheck, FolderOpen, GraduationCap, MoreHorizontal, Pencil, Plus, Trash2,
} from 'lucide-react';
import { setActiveEducation, setActiveYear } from '../data/activeContext';
import {
  countEducationContents, deleteEducation, listEducations, renameEducation, setEducationArchived, type EducationRow,
} from '../data/educations';
import { useLiveQuery } from '../data/useLiveQuery';
import {
  countYearContents, createYear, deleteYear, listYears, renameYear, setYearArchived, type YearRow,
} from '../data/years';
import { useActiveContext } from '../shell/ActiveContext';
import { Menu, type MenuItem } from '../shell/Menu';
import { Button } from '../shell/kit/Button';
import { useCreateDialogs } from '../shell/kit/createDialogs';
import { useDialogs } from '../shell/kit/dialogs';
import { classNames, plural } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { Card, EmptyState, PageContainer, PageHeader, PageSpinner } from '../shell/kit/page';
import { useAction } from '../shell/kit/useAction';
import { AlsoDeletedLine } from './deleteTexts';
import './pages.css';

async function loadEducationsAndYears() {
  const [educations, years] = await Promise.all([listEducations(), listYears()]);
  return { educations, years };
}

export default function EducationsPage() {
  const create = useCreateDialogs();
  const { data, error, reload } = useLiveQuery(loadEducationsAndYears, []);

  if (error) {
    return (
      <PageContainer>
        <PageHeader eyebrow="Din uddannelseshistorik" title="Uddannelser" />
        <Card>
          <LoadError title="Dine uddannelser kunne ikke indlæses" error={error} onRetry={reload} />
        </Card>
      </PageContainer>
    );
  }

  if (!data) {
    return (
      <PageContainer>
        <PageSpinner />
      </PageContainer>
    );
  }

  const active = data.educations.filter((education) => !education.archived_at);
  const archived = data.educations.filter((education) => education.archived_at);
  const yearsOf = (education: EducationRow) => data.years.filter((year) => year.education_id === education.id);
  const addEducation = (
    <Button variant="primary" icon={<Plus size={16} aria-hidden="true" />} onClick={() => create?.newEducation()}>
      Tilføj uddannelse
    </Button>
  );

  return (
    <PageContainer>
      <PageHeader
        eyebrow="Din uddannelseshistorik"
        title="Uddannelser"
        subtitle="Alle dine uddannelser og skoleår. Intet forsvinder, når du skifter — gamle noter bliver liggende her."
        actions={addEducation}
      />
      {data.educations.length === 0 && (
        <Card>
          <EmptyState
            title="Ingen uddannelser endnu"
            body="Tilføj den uddannelse, du går på nu. Senere kan du tilføje gymnasiet, universitetet og alt derimellem."
            actions={addEducation}
          />
        </Card>
      )}
      <div className="education-list">
        {active.map((education) => (
          <EducationCard key={education.id} education={education} years={yearsOf(education)} />
        ))}
      </div>
      {archived.length > 0 && (
        <>
          <h2 className="small-heading">Arkiverede uddannelser</h2>
          <div className="education-list">
            {archived.map((education) => (
              <EducationCard key={education.id} education={education} years={yearsOf(education)} />
            ))}
          </div>
        </>
      )}
    </PageContainer>
  );
}

/**
 * A new year from this page. Not the kit's new-year prompt: here the examples
 * are of later years and the toast says the year was also chosen. The new
 * year always becomes the active one.
 */
function useAddYear() {
  const { prompt } = useDialogs();
  const action = useAction();
  return async (education: EducationRow) => {
    const name = await prompt({
      title: `Nyt skoleår i ${education.name}`,
      label: 'Navn på skoleår',
      placeholder: 'Fx 2.G, 2. semester, Grundforløb 1…',
      confirmLabel: 'Opret skoleår',
    });
    if (name === null) return;
    await action(async () => {
      const yearId = await createYear(education.id, name);
      await setActiveYear(yearId);
    }, 'Skoleår oprettet og valgt')();
  };
}

function EducationCard({ education, years }: { education: EducationRow; years: YearRow[] }) {
  const { education: activeEducation } = useActiveContext();
  const { confirm, prompt } = useDialogs();
  const action = useAction();
  const addYear = useAddYear();
  const isArchived = Boolean(education.archived_at);
  const isActive = activeEducation?.id === education.id;

  const rename = async () => {
    const name = await prompt({ title: 'Omdøb uddannelse', label: 'Navn', initial: education.name });
    if (name !== null) await action(renameEducation)(education.id, name);
  };

  const remove = async () => {
    const counts = await action(countEducationContents)(education.id);
    if (!counts) return;
    const yes = await confirm({
      title: `Slet “${education.name}” permanent?`,
      confirmLabel: 'Slet alt permanent',
      danger: true,
      body: (
        <>
          <p>
            Dette sletter {counts.years} skoleår, {counts.subjects} fag og{' '}
            <strong>{plural(counts.notes, 'note', 'noter')}</strong> permanent. Det kan ikke fortrydes.
          </p>
          <AlsoDeletedLine files={counts.files} planEvents={counts.planEvents} assignments={counts.assignments} />
          <p>
            Vil du bare gemme den væk, så vælg <strong>Arkivér</strong> i stedet — så bevares alt.
          </p>
        </>
      ),
    });
    if (yes) await action(deleteEducation, 'Uddannelse slettet')(education.id);
  };

  const items: MenuItem[] = [
    { label: 'Omdøb', icon: <Pencil size={16} />, onSelect: () => void rename() },
    isArchived
      ? {
          label: 'Gendan fra arkiv',
          icon: <ArchiveRestore size={16} />,
          onSelect: () => void action(setEducationArchived, 'Uddannelse gendannet')(education.id, false),
        }
      : {
          label: 'Arkivér (afsluttet)',
          icon: <Archive size={16} />,
          onSelect: () =>
            void action(setEducationArchived, 'Uddannelse arkiveret — alt er bevaret i Arkiv')(education.id, true),
        },
    'divider',
    { label: 'Slet uddannelse…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void remove() },
  ];

  return (
    <Card className={classNames('education-card', isArchived && 'is-archived')} aria-label={education.name}>
      <div className="education-card-header">
        <span className="education-badge">
          <GraduationCap size={20} aria-hidden="true" />
        </span>
        <div className="education-card-title">
          <div className="education-name">{education.name}</div>
          <div className="education-line">
            {years.length} skoleår{isArchived && ' · arkiveret'}
          </div>
        </div>
        {isActive ? (
          <span className="status-pill">Aktiv uddannelse</span>
        ) : (
          <Button
            variant="ghost"
            size="sm"
            onClick={() => void action(setActiveEducation, `Skiftet til ${education.name}`)(education.id)}
          >
            Skift hertil
          </Button>
        )}
        {!isArchived && (
          <Button variant="soft" size="sm" icon={<Plus size={14} aria-hidden="true" />} onClick={() => void addYear(education)}>
            Skoleår
          </Button>
        )}
        <Menu
          items={items}
          trigger={(props) => (
            <Button variant="ghost" size="icon" aria-label="Flere handlinger" {...props}>
              <MoreHorizontal size={18} aria-hidden="true" />
            </Button>
          )}
        />
      </div>
      <div className="year-grid">
        {years.map((year) => (
          <YearTile key={year.id} year={year} />
        ))}
        {!isArchived && years.length === 0 && (
          <button type="button" className="year-tile-add" onClick={() => void addYear(education)}>
            + Tilføj første skoleår
          </button>
        )}
      </div>
    </Card>
  );
}

function YearTile({ year }: { year: YearRow }) {
  const { year: activeYear } = useActiveContext();
  const { confirm, prompt } = useDialogs();
  const action = useAction();
  const navigate = useNavigate();
  const isActive = activeYear?.id === year.id;
  const isArchived = Boolean(year.archived_at);
  const openSubjects = () => navigate(`/subjects?year=${encodeURIComponent(year.id)}`);

  const rename = async () => {
    const name = await prompt({ title: 'Omdøb skoleår', label: 'Navn', initial: year.name });
    if (name !== null) await action(renameYear)(year.id, name);
  };

  const remove = async () => {
    const counts = await action(countYearContents)(year.id);
    if (!counts) return;
    const yes = await confirm({
      title: `Slet ${year.name} permanent?`,
      confirmLabel: 'Slet permanent',
      danger: true,
      body: (
        <>
          <p>
            Dette sletter {counts.subjects} fag, <strong>{plural(counts.notes, 'note', 'noter')}</strong> og{' '}
            {plural(counts.assignments, 'opgave', 'opgaver')} permanent. Overvej at arkivere i stedet.
          </p>
          <AlsoDeletedLine files={counts.files} planEvents={counts.planEvents} />
        </>
      ),
    });
    if (yes) await action(deleteYear, 'Skoleår slettet')(year.id);
  };

  const items: MenuItem[] = [
    { label: 'Åbn fag', icon: <FolderOpen size={16} />, onSelect: openSubjects },
    {
      label: 'Gør til aktivt skoleår',
      icon: <CircleCheck size={16} />,
      disabled: isActive || isArchived,
      onSelect: () => void action(setActiveYear, `${year.name} er nu dit aktive skoleår`)(year.id),
    },
    { label: 'Omdøb', icon: <Pencil size={16} />, onSelect: () => void rename() },
    isArchived
      ? {
          label: 'Gendan fra arkiv',
          icon: <ArchiveRestore size={16} />,
          onSelect: () => void action(setYearArchived, 'Skoleår gendannet')(year.id, false),
        }
      : {
          label: 'Afslut og arkivér',
          icon: <Archive size={16} />,
          onSelect: () => void action(setYearArchived, 'Skoleår arkiveret — dine noter er bevaret')(year.id, true),
        },
    'divider',
    { label: 'Slet skoleår…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void remove() },
  ];

  return (
    <div className={classNames('year-tile', isActive && 'is-active', isArchived && 'is-archived')}>
      <CalendarDays size={18} className="year-tile-icon" aria-hidden="true" />
      <button type="button" className="year-tile-open" onClick={openSubjects}>
        <span className="year-tile-name">{year.name}</span>
        <span className="year-tile-line">
          {isActive ? 'Aktivt skoleår' : isArchived ? 'Afsluttet · arkiveret' : 'Åbn fag'}
        </span>
      </button>
      {isActive && <CircleCheck size={18} className="year-tile-check" aria-hidden="true" />}
      <Menu
        items={items}
        trigger={(props) => (
          <Button variant="ghost" size="icon" className="year-tile-menu" aria-label="Handlinger for skoleår" {...props}>
            <MoreHorizontal size={16} aria-hidden="true" />
          </Button>
        )}
      />
    </div>
  );
}
