// Spreads study blocks evenly over the days before an exam or a due date and
// lays them in the calendar in one go; the blocks are ordinary study events
// the student can move or delete afterwards.

import { useState, type FormEvent } from 'react';
import { createPlanEvents } from '../../data/planEvents';
import { useLiveQuery } from '../../data/useLiveQuery';
import { useActiveContext } from '../../shell/ActiveContext';
import { DateField } from '../../shell/DateField';
import { longDateLabel, todayIso } from '../../shell/dates';
import { Button } from '../../shell/kit/Button';
import { Field, Select, TextInput } from '../../shell/kit/inputs';
import { LoadError } from '../../shell/kit/LoadError';
import { Modal } from '../../shell/kit/Modal';
import { Spinner } from '../../shell/kit/page';
import { useAction } from '../../shell/kit/useAction';
import { planKindLabel } from './planKinds';
import {
  blockCount, blockDuration, blockEndTime, loadStudyTargets, spreadDates, studyPlanEvents,
} from './studyPlan';

const targetKey = (target: { source: string; id: string }) => `${target.source}:${target.id}`;

export function StudyPlanDialog({ onClose }: { onClose: () => void }) {
  const { education } = useActiveContext();
  const action = useAction();
  const today = todayIso();
  const educationId = education?.id ?? null;
  const { data: targets, error: targetsError, reload: reloadTargets } = useLiveQuery(
    () => (educationId ? loadStudyTargets(educationId, today) : Promise.resolve([])),
    [educationId, today],
  );
  const [chosenKey, setChosenKey] = useState('');
  const [countText, setCountText] = useState('5');
  const [start, setStart] = useState(today);
  const [time, setTime] = useState('16:00');
  const [durationText, setDurationText] = useState('60');
  const [weekdaysOnly, setWeekdaysOnly] = useState(true);
  const [busy, setBusy] = useState(false);

  const target = targets?.find((item) => targetKey(item) === chosenKey) ?? targets?.[0] ?? null;
  const count = blockCount(countText);
  const from = start && start > today ? start : today;
  const dates = target ? spreadDates(from, target.date, count, weekdaysOnly) : [];
  const duration = blockDuration(durationText);
  const end = blockEndTime(time || null, duration);

  const lay = action(async () => {
    if (!target || !educationId) return;
    await createPlanEvents(studyPlanEvents({ educationId, target, dates, startTime: time || null, durationMinutes: duration }));
    onClose();
  }, 'Studieplanen er lagt i kalenderen');

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (dates.length === 0 || busy) return;
    setBusy(true);
    await lay();
    setBusy(false);
  };

  const title = 'Lav en studieplan';
  if (targetsError && !targets) {
    return (
      <Modal open onClose={onClose} title={title}>
        <LoadError compact title="Dine eksamener og afleveringer kunne ikke indlæses" error={targetsError} onRetry={reloadTargets} />
      </Modal>
    );
  }
  if (!targets) {
    return (
      <Modal open onClose={onClose} title={title}>
        <Spinner />
      </Modal>
    );
  }
  if (!target) {
    return (
      <Modal open onClose={onClose} title={title}>
        <p className="dialog-note">Tilføj først en eksamen i kalenderen eller en afleveringsdato på en opgave.</p>
      </Modal>
    );
  }

  return (
    <Modal
      open
      onClose={onClose}
      title={title}
      description="Fordel studietid jævnt frem mod en eksamen eller aflevering. Du kan flytte og slette blokkene bagefter."
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Annullér
          </Button>
          <Button variant="primary" type="submit" form="study-plan-form" disabled={dates.length === 0 || busy}>
            {`Læg ${dates.length} blokke i kalenderen`}
          </Button>
        </>
      }
    >
      <form id="study-plan-form" className="plan-form" onSubmit={(event) => void submit(event)}>
        <div className="plan-form-wide">
          <Field label="Frem mod">
            <Select value={targetKey(target)} onChange={(event) => setChosenKey(event.target.value)}>
              {targets.map((item) => (
                <option key={targetKey(item)} value={targetKey(item)}>
                  {`${planKindLabel(item.kind)}: ${item.title} — ${longDateLabel(item.date)}`}
                </option>
              ))}
            </Select>
          </Field>
        </div>
        <Field label="Antal studieblokke">
          <TextInput type="number" min={1} max={60} value={countText} onChange={(event) => setCountText(event.target.value)} />
        </Field>
        <div className="field">
          <span className="field-label">Start fra</span>
          <DateField label="Start fra" value={start} onChange={(iso) => setStart(iso || today)} />
        </div>
        <Field label="Klokkeslæt">
          <TextInput type="time" value={time} onChange={(event) => setTime(event.target.value)} />
        </Field>
        <Field label="Varighed (minutter)">
          <TextInput
            type="number"
            step={15}
            min={15}
            value={durationText}
            onChange={(event) => setDurationText(event.target.value)}
          />
        </Field>
        <label className="plan-form-check">
          <input type="checkbox" checked={weekdaysOnly} onChange={(event) => setWeekdaysOnly(event.target.checked)} /> Kun
          hverdage
        </label>
        <div className="plan-form-wide study-plan-preview" aria-live="polite">
          {dates.length === 0 ? (
            <p>Der er ingen ledige dage før datoen. Vælg en tidligere startdato eller slå “Kun hverdage” fra.</p>
          ) : (
            <>
              <ul>
                {dates.map((date) => (
                  <li key={date}>
                    {longDateLabel(date)}
                    {time && end ? ` kl. ${time}–${end}` : ''}
                  </li>
                ))}
              </ul>
              {dates.length < count && <p>{`Der er kun plads til ${dates.length} blokke (én om dagen).`}</p>}
            </>
          )}
        </div>
      </form>
    </Modal>
  );
}
