// The active education's calendar: a month grid with week numbers, the chosen
// day, overdue hand-ins and what is coming. Deadlines come from assignments;
// everything else is a plan event the student adds or a study plan lays.

import { useState } from 'react';
import { ChevronLeft, ChevronRight, Plus, Route } from 'lucide-react';
import { getPlanEvent, listAgenda, type AgendaItem, type PlanEventRow } from '../../data/planEvents';
import { useLiveQuery } from '../../data/useLiveQuery';
import { useActiveContext } from '../../shell/ActiveContext';
import { longDateLabel, monthGrid, todayIso } from '../../shell/dates';
import { Button } from '../../shell/kit/Button';
import { LoadError } from '../../shell/kit/LoadError';
import { Card, EmptyState, PageContainer, PageHeader, PageSpinner, SectionHeader, Spinner } from '../../shell/kit/page';
import { useAction } from '../../shell/kit/useAction';
import { PlanItemRow } from './PlanItemRow';
import { MonthGrid } from './MonthGrid';
import { PlanEventDialog } from './PlanEventDialog';
import { besideChosenDay, loadPlanMonth, monthHeading, relativeDayLabel } from './planPageData';
import { StudyPlanDialog } from './StudyPlanDialog';
import '../../shell/rows.css';
import './plan.css';

type EventDialog = { event: PlanEventRow | null; date: string } | null;

export default function PlanPage() {
  const { education, loading } = useActiveContext();
  const today = todayIso();
  const [chosen, setChosen] = useState(today);
  const [shown, setShown] = useState(() => ({ year: Number(today.slice(0, 4)), month: Number(today.slice(5, 7)) - 1 }));
  const [eventDialog, setEventDialog] = useState<EventDialog>(null);
  const [studyPlanOpen, setStudyPlanOpen] = useState(false);
  const action = useAction();

  const weeks = monthGrid(shown.year, shown.month);
  const firstDate = weeks[0][0];
  const lastDate = weeks[weeks.length - 1][6];
  const educationId = education?.id ?? null;
  const { data, error, reload } = useLiveQuery(
    () => (educationId ? loadPlanMonth({ educationId, firstDate, lastDate, today }) : Promise.resolve(null)),
    [educationId, firstDate, lastDate, today],
  );
  // Read apart from the month, so choosing a day leaves the calendar (and the focused cell) in place.
  const day = useLiveQuery(
    () => (educationId ? listAgenda(educationId, chosen, chosen) : Promise.resolve([])),
    [educationId, chosen],
  );

  if (loading) {
    return (
      <PageContainer wide>
        <PageSpinner />
      </PageContainer>
    );
  }
  if (!education) {
    return (
      <PageContainer wide>
        <EmptyState title="Ingen uddannelse endnu" body="Tilføj en uddannelse for at planlægge dit skolearbejde." />
      </PageContainer>
    );
  }

  const newEvent = (date: string) => setEventDialog({ event: null, date });
  const editEvent = action(async (item: AgendaItem) => {
    const event = await getPlanEvent(item.id);
    if (event) setEventDialog({ event, date: event.date });
  });
  const stepMonth = (step: number) =>
    setShown(({ year, month }) => {
      const next = new Date(year, month + step, 1);
      return { year: next.getFullYear(), month: next.getMonth() };
    });
  const goToday = () => {
    setShown({ year: Number(today.slice(0, 4)), month: Number(today.slice(5, 7)) - 1 });
    setChosen(today);
  };
  const heading = monthHeading(shown.year, shown.month);
  const { coming, overdue } = data ? besideChosenDay(data, chosen) : { coming: [], overdue: [] };

  return (
    <PageContainer wide>
      <PageHeader
        eyebrow={education.name}
        title="Plan"
        subtitle="Afleveringer, eksaminer og studietid samlet ét sted."
        actions={
          <>
            <Button icon={<Route size={16} aria-hidden="true" />} onClick={() => setStudyPlanOpen(true)}>
              Lav studieplan
            </Button>
            <Button variant="primary" icon={<Plus size={16} aria-hidden="true" />} onClick={() => newEvent(chosen)}>
              Tilføj
            </Button>
          </>
        }
      />
      {error && !data ? (
        <Card>
          <LoadError title="Din plan kunne ikke indlæses" error={error} onRetry={reload} />
        </Card>
      ) : !data ? (
        <PageSpinner />
      ) : (
        <div className="plan-columns">
          <Card className="plan-calendar">
            <div className="plan-calendar-head">
              <h2 className="plan-month">{heading}</h2>
              <div className="plan-calendar-steps">
                <Button variant="ghost" size="sm" onClick={goToday}>
                  I dag
                </Button>
                <Button variant="ghost" size="icon" aria-label="Forrige måned" title="Forrige måned" onClick={() => stepMonth(-1)}>
                  <ChevronLeft size={18} aria-hidden="true" />
                </Button>
                <Button variant="ghost" size="icon" aria-label="Næste måned" title="Næste måned" onClick={() => stepMonth(1)}>
                  <ChevronRight size={18} aria-hidden="true" />
                </Button>
              </div>
            </div>
            <MonthGrid
              label={heading}
              weeks={weeks}
              month={shown.month}
              today={today}
              chosen={chosen}
              items={data.grid}
              onChoose={setChosen}
              onAdd={(date) => {
                setChosen(date);
                newEvent(date);
              }}
            />
          </Card>
          <div className="plan-side">
            <section>
              <SectionHeader
                action={
                  <Button variant="ghost" size="sm" icon={<Plus size={14} aria-hidden="true" />} onClick={() => newEvent(chosen)}>
                    Tilføj
                  </Button>
                }
              >
                {longDateLabel(chosen)}
              </SectionHeader>
              <Card className="row-card">
                {day.error && !day.data ? (
                  <LoadError compact title="Dagen kunne ikke indlæses" error={day.error} onRetry={day.reload} />
                ) : !day.data ? (
                  <Spinner />
                ) : day.data.length === 0 ? (
                  <p className="row-card-note">Intet planlagt denne dag.</p>
                ) : (
                  day.data.map((item) => <PlanItemRow key={`${item.source}:${item.id}`} item={item} onEdit={editEvent} />)
                )}
              </Card>
            </section>
            {overdue.length > 0 && (
              <section>
                <SectionHeader>Overskredne afleveringer</SectionHeader>
                <Card className="row-card plan-overdue">
                  {overdue.map((item) => (
                    <PlanItemRow key={item.id} item={item} dateLabel={relativeDayLabel(item.date, today)} />
                  ))}
                </Card>
              </section>
            )}
            <section>
              <SectionHeader>Kommende</SectionHeader>
              <Card className="row-card">
                {coming.length === 0 ? (
                  <p className="row-card-note">Intet på vej de næste 60 dage.</p>
                ) : (
                  coming.map((item) => (
                    <PlanItemRow
                      key={`${item.source}:${item.id}`}
                      item={item}
                      onEdit={editEvent}
                      dateLabel={relativeDayLabel(item.date, today)}
                    />
                  ))
                )}
              </Card>
            </section>
          </div>
        </div>
      )}
      {eventDialog && (
        <PlanEventDialog event={eventDialog.event} date={eventDialog.date} onClose={() => setEventDialog(null)} />
      )}
      {studyPlanOpen && <StudyPlanDialog onClose={() => setStudyPlanOpen(false)} />}
    </PageContainer>
  );
}
