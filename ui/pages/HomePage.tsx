// The start page. Without an education it welcomes and leads to creating one;
// with an education but no year it asks for a year; otherwise it gathers the
// active year: quick actions, subjects, the next two weeks, active
// assignments and recent notes.

import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import {
  ArrowRight, FilePlus, FolderPlus, GraduationCap, PenLine, Sparkles, type LucideIcon,
} from 'lucide-react';
import type { EducationRow } from '../data/educations';
import { useLiveQuery } from '../data/useLiveQuery';
import type { YearRow } from '../data/years';
import { useActiveContext } from '../shell/ActiveContext';
import { markPaintedOnce } from '../shell/paintMark';
import { APP_NAME, Mascot } from '../shell/kit/brand';
import { Button } from '../shell/kit/Button';
import { useCreateDialogs } from '../shell/kit/createDialogs';
import { classNames, greeting, plural } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { Card, EmptyState, PageContainer, PageSpinner, SectionHeader } from '../shell/kit/page';
import { SubjectBadge, tintClass } from '../shell/kit/subjects';
import { AssignmentRow } from './AssignmentRow';
import { loadHomeOnce, prefetchedHome, type HomeData } from './homeData';
import { NoteRow } from './NoteRow';
import { shortDateLabel, todayIso } from '../shell/dates';
import { PlanItemRow } from './plan/PlanItemRow';
import { AddYearButton } from './AddYearButton';
import './pages.css';

export default function HomePage() {
  const { education, year, loading } = useActiveContext();
  const educationId = education?.id ?? null;
  const yearId = year?.id ?? null;
  // What start-up read ahead for this scope stands in until the live query answers.
  const [early] = useState(() => ({ educationId, yearId, data: prefetchedHome({ educationId, yearId }) }));
  const { data: live, error, reload } = useLiveQuery(() => loadHomeOnce({ educationId, yearId }), [educationId, yearId]);
  const data = live ?? (early.educationId === educationId && early.yearId === yearId ? early.data ?? undefined : undefined);
  // The start-up benchmark's end point: the page drawn with its data.
  const drawn = !loading && data !== undefined;
  useEffect(() => {
    if (drawn) markPaintedOnce('homePaintedAt');
  }, [drawn]);

  if (!loading && error) {
    return (
      <PageContainer className="home">
        <Card>
          <LoadError title="Dit overblik kunne ikke indlæses" error={error} onRetry={reload} />
        </Card>
      </PageContainer>
    );
  }

  if (loading || !data) {
    return (
      <PageContainer>
        <PageSpinner />
      </PageContainer>
    );
  }

  return (
    <PageContainer className="home">
      <HomeHeader userName={data.userName} education={education} year={year} />
      {!education ? (
        <WelcomeCard />
      ) : !year ? (
        <NoYearCard education={education} />
      ) : (
        <YearOverview year={year} data={data} />
      )}
    </PageContainer>
  );
}

function HomeHeader({ userName, education, year }: { userName: string | null; education: EducationRow | null; year: YearRow | null }) {
  return (
    <header className="home-header">
      <h1 className="page-title">
        {greeting()}
        {userName ? `, ${userName}` : ''}.{' '}
        <span className="animate-wave" aria-hidden="true">
          👋
        </span>
      </h1>
      <p className="page-subtitle">
        {education && year ? (
          <>
            Du arbejder i{' '}
            <strong>
              {education.name} · {year.name}
            </strong>
            . Hvad vil du arbejde på i dag?
          </>
        ) : education ? (
          <>
            Du er i <strong>{education.name}</strong>. Tilføj et skoleår for at komme i gang.
          </>
        ) : (
          'Velkommen til dit studieunivers.'
        )}
      </p>
    </header>
  );
}

function WelcomeCard() {
  const create = useCreateDialogs();
  return (
    <Card className="welcome-card">
      <Mascot size={170} />
      <div className="welcome-text">
        <div className="welcome-eyebrow">
          <Sparkles size={14} aria-hidden="true" />
          Kom i gang
        </div>
        <h2 className="welcome-title">Lad os bygge dit studieunivers</h2>
        <p className="welcome-body">
          {APP_NAME} følger dig fra folkeskolen til universitetet. Start med at tilføje den uddannelse, du går på nu —
          fx <em>9. klasse</em>, <em>STX</em> eller <em>Jura</em> — og dit første skoleår. Alt gemmes lokalt på din
          computer.
        </p>
        <ol className="welcome-steps">
          <li className="is-current">
            <span className="welcome-step-number">1</span>Tilføj uddannelse og skoleår
          </li>
          <li>
            <span className="welcome-step-number">2</span>Opret dine fag
          </li>
          <li>
            <span className="welcome-step-number">3</span>Skriv din første note
          </li>
        </ol>
        <Button
          variant="primary"
          size="lg"
          icon={<GraduationCap size={18} aria-hidden="true" />}
          onClick={() => create?.newEducation()}
        >
          Tilføj uddannelse
        </Button>
      </div>
    </Card>
  );
}

function NoYearCard({ education }: { education: EducationRow }) {
  return (
    <Card>
      <EmptyState
        title={`Ingen skoleår i ${education.name} endnu`}
        body="Skoleår samler dine fag. Fx 1.G, 9. klasse eller 1. semester."
        actions={<AddYearButton education={education} />}
      />
    </Card>
  );
}

function SeeAll({ label, to }: { label: string; to: string }) {
  const navigate = useNavigate();
  return (
    <Button variant="ghost" size="sm" onClick={() => navigate(to)}>
      {label}
      <ArrowRight size={14} aria-hidden="true" />
    </Button>
  );
}

function YearOverview({ year, data }: { year: YearRow; data: HomeData }) {
  const navigate = useNavigate();
  const create = useCreateDialogs();
  const today = todayIso();

  const quickActions: Array<{ label: string; Icon: LucideIcon; tint: string; run: () => void }> = [
    { label: 'Ny note', Icon: FilePlus, tint: 'sky', run: () => create?.newNote() },
    { label: 'Nyt fag', Icon: FolderPlus, tint: 'mint', run: () => create?.newSubject(year.id) },
    { label: 'Start opgave', Icon: PenLine, tint: 'coral', run: () => navigate('/assignments/new') },
    { label: 'Tilføj uddannelse', Icon: GraduationCap, tint: 'lavender', run: () => create?.newEducation() },
  ];

  return (
    <div className="home-sections">
      <div className="quick-actions">
        {quickActions.map(({ label, Icon, tint, run }) => (
          <button key={label} type="button" className={classNames('quick-action', `tint-${tint}`, 'bg-tint')} onClick={run}>
            <Icon size={22} className="text-tint" aria-hidden="true" />
            <span>{label}</span>
          </button>
        ))}
      </div>

      <section aria-label={`Dine fag i ${year.name}`}>
        <SectionHeader action={<SeeAll label="Alle fag" to="/subjects" />}>Dine fag i {year.name}</SectionHeader>
        {data.subjects.length > 0 ? (
          <div className="home-subjects">
            {data.subjects.map((subject) => (
              <button
                key={subject.id}
                type="button"
                className={classNames('home-subject', tintClass(subject.color), 'bg-tint')}
                onClick={() => navigate(`/subjects/${subject.id}`)}
              >
                <SubjectBadge icon={subject.icon} color={subject.color} size="lg" />
                <span className="home-subject-name">{subject.name}</span>
                <span className="home-subject-line">
                  {plural(subject.note_count, 'note', 'noter')}
                  {subject.assignment_count > 0 && ` · ${plural(subject.assignment_count, 'opgave', 'opgaver')}`}
                </span>
              </button>
            ))}
          </div>
        ) : (
          <Card>
            <EmptyState
              compact
              title="Ingen fag endnu"
              body={`Opret de fag, du har i ${year.name}. Du vælger selv navne, farver og ikoner.`}
              actions={
                <Button variant="primary" onClick={() => create?.newSubject(year.id)}>
                  Opret fag
                </Button>
              }
            />
          </Card>
        )}
      </section>

      {data.agenda.length > 0 && (
        <section aria-label="De næste 14 dage">
          <SectionHeader action={<SeeAll label="Åbn plan" to="/plan" />}>De næste 14 dage</SectionHeader>
          <Card className="row-card">
            {data.agenda.map((item) => (
              <PlanItemRow
                key={`${item.source}-${item.id}`}
                item={item}
                dateLabel={shortDateLabel(item.date, today)}
                onEdit={() => navigate('/plan')}
              />
            ))}
          </Card>
        </section>
      )}

      <div className="home-columns">
        <section aria-label="Aktive opgaver">
          <SectionHeader action={<SeeAll label="Alle opgaver" to="/assignments" />}>Aktive opgaver</SectionHeader>
          <Card className="row-card">
            {data.assignments.length > 0 ? (
              data.assignments.map((assignment) => <AssignmentRow key={assignment.id} a={assignment} />)
            ) : (
              <EmptyState
                compact
                mascot={false}
                title="Ingen aktive opgaver"
                body={`Start en opgave, og ${APP_NAME} finder dine relevante noter, mens du skriver.`}
                actions={
                  <Button variant="soft" onClick={() => navigate('/assignments/new')}>
                    Start opgave
                  </Button>
                }
              />
            )}
          </Card>
        </section>
        <div className="home-notes">
          <section aria-label="Senest åbnet">
            <SectionHeader>Senest åbnet</SectionHeader>
            <Card className="row-card">
              {data.opened.length > 0 ? (
                data.opened.map((note) => <NoteRow key={note.id} n={note} time={note.opened_at} />)
              ) : (
                <p className="row-card-note">Dokumenter du åbner, dukker op her.</p>
              )}
            </Card>
          </section>
          {data.created.length > 0 && (
            <section aria-label="Nye noter">
              <SectionHeader>Nye noter</SectionHeader>
              <Card className="row-card">
                {data.created.map((note) => (
                  <NoteRow key={note.id} n={note} time={note.created_at} />
                ))}
              </Card>
            </section>
          )}
        </div>
      </div>
    </div>
  );
}
