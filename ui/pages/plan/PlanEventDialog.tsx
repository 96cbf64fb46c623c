// Adds an event to the education's calendar or edits one: exams, study time
// and other events. Deadlines are not events; they come from assignments.

import { useState, type FormEvent } from 'react';
import { Trash2 } from 'lucide-react';
import {
  createPlanEvent, deletePlanEvent, updatePlanEvent, type PlanEventRow,
} from '../../data/planEvents';
import { useLiveQuery } from '../../data/useLiveQuery';
import { useActiveContext } from '../../shell/ActiveContext';
import { DateField } from '../../shell/DateField';
import { Button } from '../../shell/kit/Button';
import { useDialogs } from '../../shell/kit/dialogs';
import { Field, Select, TextArea, TextInput } from '../../shell/kit/inputs';
import { LoadError } from '../../shell/kit/LoadError';
import { Modal } from '../../shell/kit/Modal';
import { withCurrentOption } from '../../shell/kit/selectOptions';
import { useAction } from '../../shell/kit/useAction';
import { PLAN_KIND_LABELS } from './planKinds';
import { loadEventChoices } from './eventChoices';

const EVENT_KINDS = (['exam', 'study', 'other'] as const).map((kind) => ({ value: kind, label: PLAN_KIND_LABELS[kind] }));

export interface PlanEventDialogProps {
  /** The event to edit; none for a new one. */
  event: PlanEventRow | null;
  /** The date a new event starts on. */
  date: string;
  onClose: () => void;
}

export function PlanEventDialog({ event, date, onClose }: PlanEventDialogProps) {
  const { education, year } = useActiveContext();
  const action = useAction();
  const dialogs = useDialogs();
  const [kind, setKind] = useState(event?.kind ?? 'exam');
  const [eventDate, setEventDate] = useState(event?.date ?? date);
  const [title, setTitle] = useState(event?.title ?? '');
  const [startTime, setStartTime] = useState(event?.start_time ?? '');
  const [endTime, setEndTime] = useState(event?.end_time ?? '');
  const [subjectId, setSubjectId] = useState(event?.subject_id ?? '');
  const [assignmentId, setAssignmentId] = useState(event?.assignment_id ?? '');
  const [note, setNote] = useState(event?.note ?? '');
  const [busy, setBusy] = useState(false);

  const educationId = education?.id ?? null;
  const yearId = year?.id ?? null;
  const storedLinks = { subjectId: event?.subject_id ?? null, assignmentId: event?.assignment_id ?? null };
  const { data: choices, error: choicesError, reload: reloadChoices } = useLiveQuery(
    () => (educationId ? loadEventChoices(educationId, yearId, storedLinks) : Promise.resolve({ subjects: [], assignments: [] })),
    [educationId, yearId, storedLinks.subjectId, storedLinks.assignmentId],
    { tables: ['subject', 'assignment'] },
  );
  const subjects = choices?.subjects ?? [];
  const assignments = choices?.assignments ?? [];
  // A kind this version does not list stays as it is stored.
  const kinds = withCurrentOption(EVENT_KINDS, kind);

  const ready = Boolean(educationId) && title.trim() !== '' && eventDate !== '' && !busy;
  const fields = {
    kind, title, date: eventDate, startTime, endTime, note,
    subjectId: subjectId || null, assignmentId: assignmentId || null,
  };

  const save = action(async () => {
    if (event) await updatePlanEvent(event.id, fields);
    else await createPlanEvent({ ...fields, educationId: educationId as string });
    onClose();
  }, event ? 'Gemt' : 'Tilføjet til kalenderen');

  const submit = async (formEvent?: FormEvent) => {
    formEvent?.preventDefault();
    if (!ready) return;
    setBusy(true);
    await save();
    setBusy(false);
  };

  const deleteEvent = action(async (id: string) => {
    await deletePlanEvent(id);
    onClose();
  }, 'Slettet');

  const remove = async () => {
    if (!event) return;
    const confirmed = await dialogs.confirm({
      title: 'Slet fra kalenderen?',
      body: `“${event.title}” fjernes.`,
      confirmLabel: 'Slet',
      danger: true,
    });
    if (confirmed) await deleteEvent(event.id);
  };

  const chooseAssignment = (id: string) => {
    setAssignmentId(id);
    const chosen = assignments.find((option) => option.value === id);
    if (chosen && !subjectId) setSubjectId(chosen.subjectId);
  };

  return (
    <Modal
      open
      onClose={onClose}
      title={event ? 'Redigér i kalenderen' : 'Tilføj til kalenderen'}
      footer={
        <div className="plan-dialog-footer">
          {event && (
            <Button
              variant="ghost"
              icon={<Trash2 size={16} aria-hidden="true" />}
              onClick={() => void remove()}
            >
              Slet
            </Button>
          )}
          <span className="plan-dialog-footer-gap" />
          <Button variant="ghost" onClick={onClose}>
            Annullér
          </Button>
          <Button variant="primary" type="submit" form="plan-event-form" disabled={!ready}>
            {event ? 'Gem' : 'Tilføj'}
          </Button>
        </div>
      }
    >
      <form id="plan-event-form" className="plan-form" onSubmit={(formEvent) => void submit(formEvent)}>
        {choicesError && (
          <div className="plan-form-wide">
            <LoadError compact title="Fag og opgaver kunne ikke indlæses" error={choicesError} onRetry={reloadChoices} />
          </div>
        )}
        <Field label="Type">
          <Select value={kind} onChange={(change) => setKind(change.target.value)}>
            {kinds.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </Select>
        </Field>
        <div className="field">
          <span className="field-label">
            Dato<span className="field-required"> *</span>
          </span>
          <DateField label="Dato" value={eventDate} onChange={setEventDate} />
        </div>
        <div className="plan-form-wide">
          <Field label="Titel" required>
            <TextInput
              data-autofocus
              value={title}
              maxLength={140}
              placeholder="Fx Mundtlig eksamen i dansk"
              onChange={(change) => setTitle(change.target.value)}
            />
          </Field>
        </div>
        <Field label="Fra kl.">
          <TextInput type="time" value={startTime} onChange={(change) => setStartTime(change.target.value)} />
        </Field>
        <Field label="Til kl.">
          <TextInput type="time" value={endTime} onChange={(change) => setEndTime(change.target.value)} />
        </Field>
        <Field label="Fag">
          <Select value={subjectId} onChange={(change) => setSubjectId(change.target.value)}>
            <option value="">Intet fag</option>
            {subjects.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </Select>
        </Field>
        <Field label="Opgave">
          <Select value={assignmentId} onChange={(change) => chooseAssignment(change.target.value)}>
            <option value="">Ingen opgave</option>
            {assignments.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </Select>
        </Field>
        <div className="plan-form-wide">
          <Field label="Note">
            <TextArea
              rows={2}
              value={note}
              placeholder="Fx pensum, lokale, hjælpemidler"
              onChange={(change) => setNote(change.target.value)}
            />
          </Field>
        </div>
      </form>
    </Modal>
  );
}
