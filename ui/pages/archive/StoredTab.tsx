// The archive's "Gemt væk": what the student has archived, each with a way to
// open it and a way back.

import type { ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { ArchiveRestore, ArrowRight, CalendarDays, FileText, GraduationCap } from 'lucide-react';
import { setEducationArchived } from '../../data/educations';
import { setNoteArchived } from '../../data/notes';
import { setSubjectArchived } from '../../data/subjects';
import { useLiveQuery } from '../../data/useLiveQuery';
import { setYearArchived } from '../../data/years';
import { Button } from '../../shell/kit/Button';
import { plural, relativeTime } from '../../shell/kit/format';
import { LoadError } from '../../shell/kit/LoadError';
import { Card, EmptyState, PageSpinner, SectionHeader } from '../../shell/kit/page';
import { SubjectBadge } from '../../shell/kit/subjects';
import { useAction } from '../../shell/kit/useAction';
import { isEmpty, loadStored } from './storedData';

interface StoredRowProps {
  icon: ReactNode;
  title: string;
  line: string;
  /** Where the row leads; none for an item with nothing to open. */
  onOpen?: () => void;
  onRestore: () => void;
}

function StoredRow({ icon, title, line, onOpen, onRestore }: StoredRowProps) {
  return (
    <div className="list-row">
      <button type="button" className="list-row-main" onClick={onOpen}>
        <span className="row-tile row-tile-sm archive-tile">{icon}</span>
        <span className="row-text">
          <span className="row-title">{title}</span>
          <span className="row-line">{line}</span>
        </span>
      </button>
      <Button variant="ghost" size="sm" icon={<ArrowRight size={14} aria-hidden="true" />} onClick={onOpen}>
        Åbn
      </Button>
      <Button variant="soft" size="sm" icon={<ArchiveRestore size={14} aria-hidden="true" />} onClick={onRestore}>
        Gendan
      </Button>
    </div>
  );
}

function StoredSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section>
      <SectionHeader>{title}</SectionHeader>
      <Card className="row-card">{children}</Card>
    </section>
  );
}

export function StoredTab() {
  const { data, error, reload } = useLiveQuery(loadStored, []);
  const navigate = useNavigate();
  const action = useAction();

  if (error && !data) {
    return (
      <Card>
        <LoadError title="Det arkiverede kunne ikke indlæses" error={error} onRetry={reload} />
      </Card>
    );
  }
  if (!data) return <PageSpinner />;
  if (isEmpty(data)) {
    return (
      <Card>
        <EmptyState
          mood="wink"
          title="Arkivet er tomt"
          body="Når du afslutter et skoleår eller arkiverer et fag eller en note, bliver det bevaret her."
        />
      </Card>
    );
  }

  const restoreEducation = action((id: string) => setEducationArchived(id, false), 'Uddannelse gendannet');
  const restoreYear = action((id: string) => setYearArchived(id, false), 'Skoleår gendannet');
  const restoreSubject = action((id: string) => setSubjectArchived(id, false), 'Fag gendannet');
  const restoreNote = action((id: string) => setNoteArchived(id, false), 'Note gendannet');

  return (
    <div className="archive-stored">
      {data.educations.length > 0 && (
        <StoredSection title="Tidligere uddannelser">
          {data.educations.map(({ education, years }) => (
            <StoredRow
              key={education.id}
              icon={<GraduationCap size={16} aria-hidden="true" />}
              title={education.name}
              line={`${plural(years.length, 'skoleår', 'skoleår')} · arkiveret ${relativeTime(education.archived_at)}`}
              onOpen={years.length > 0 ? () => navigate(`/subjects?year=${years[0].id}`) : undefined}
              onRestore={() => void restoreEducation(education.id)}
            />
          ))}
        </StoredSection>
      )}
      {data.years.length > 0 && (
        <StoredSection title="Afsluttede skoleår">
          {data.years.map((year) => (
            <StoredRow
              key={year.id}
              icon={<CalendarDays size={16} aria-hidden="true" />}
              title={`${year.education_name} · ${year.name}`}
              line={`Arkiveret ${relativeTime(year.archived_at)}`}
              onOpen={() => navigate(`/subjects?year=${year.id}`)}
              onRestore={() => void restoreYear(year.id)}
            />
          ))}
        </StoredSection>
      )}
      {data.subjects.length > 0 && (
        <StoredSection title="Arkiverede fag">
          {data.subjects.map((subject) => (
            <StoredRow
              key={subject.id}
              icon={<SubjectBadge color={subject.color} icon={subject.icon} size="sm" />}
              title={subject.name}
              line={`${subject.education_name} · ${subject.school_year_name} · ${plural(subject.note_count, 'note', 'noter')}`}
              onOpen={() => navigate(`/subjects/${subject.id}`)}
              onRestore={() => void restoreSubject(subject.id)}
            />
          ))}
        </StoredSection>
      )}
      {data.notes.length > 0 && (
        <StoredSection title="Arkiverede noter">
          {data.notes.map((note) => (
            <StoredRow
              key={note.id}
              icon={<FileText size={16} aria-hidden="true" />}
              title={note.title}
              line={`${note.subject_name} · ${note.school_year_name} · arkiveret ${relativeTime(note.archived_at)}`}
              onOpen={() => navigate(`/notes/${note.id}`)}
              onRestore={() => void restoreNote(note.id)}
            />
          ))}
        </StoredSection>
      )}
    </div>
  );
}
