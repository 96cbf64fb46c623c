// The three quick-create dialogs (education, subject, note), reachable from
// anywhere inside the layout through useCreateDialogs. At most one is open.

import { createContext, useContext, useMemo, useState, type FormEvent, type ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { createEducation } from '../../data/educations';
import { createNote } from '../../data/notes';
import { NOTE_KIND_LIST, NOTE_KINDS, type NoteKind } from '../../data/noteKinds';
import { setActiveEducation, setActiveYear } from '../../data/activeContext';
import { createSubject, listActiveSubjects } from '../../data/subjects';
import { useLiveQuery } from '../../data/useLiveQuery';
import { createYear, listYears } from '../../data/years';
import { useActiveContext } from '../ActiveContext';
import { Button } from './Button';
import { classNames } from './format';
import { Field, Select, TextInput } from './inputs';
import { LoadError } from './LoadError';
import { Modal } from './Modal';
import { NOTE_KIND_ICONS } from './noteKindIcons';
import { SubjectLookFields } from './subjects';
import { useToast } from './toast';
import { useAction } from './useAction';

export interface CreateDialogs {
  newEducation(): void;
  newSubject(yearId?: string | null): void;
  newNote(subjectId?: string | null, folderId?: string | null, kind?: NoteKind): void;
}

type Open =
  | { dialog: 'education' }
  | { dialog: 'subject'; yearId: string | null }
  | { dialog: 'note'; subjectId: string | null; folderId: string | null; kind: NoteKind };

const CreateDialogsContext = createContext<CreateDialogs | null>(null);

/** The quick-create openers; null outside `CreateDialogsProvider`. */
export function useCreateDialogs(): CreateDialogs | null {
  return useContext(CreateDialogsContext);
}

export function CreateDialogsProvider({ children }: { children: ReactNode }) {
  const [open, setOpen] = useState<Open | null>(null);
  const openers = useMemo<CreateDialogs>(
    () => ({
      newEducation: () => setOpen({ dialog: 'education' }),
      newSubject: (yearId = null) => setOpen({ dialog: 'subject', yearId }),
      newNote: (subjectId = null, folderId = null, kind = 'note') =>
        setOpen({ dialog: 'note', subjectId, folderId, kind }),
    }),
    [],
  );
  const close = () => setOpen(null);
  return (
    <CreateDialogsContext.Provider value={openers}>
      {children}
      {open?.dialog === 'education' && <NewEducationDialog onClose={close} />}
      {open?.dialog === 'subject' && <NewSubjectDialog yearId={open.yearId} onClose={close} />}
      {open?.dialog === 'note' && (
        <NewNoteDialog subjectId={open.subjectId} folderId={open.folderId} kind={open.kind} onClose={close} />
      )}
    </CreateDialogsContext.Provider>
  );
}

function submitting(run: () => void) {
  return (event: FormEvent) => {
    event.preventDefault();
    run();
  };
}

function Footer({ onCancel, formId, label, disabled }: { onCancel: () => void; formId: string; label: string; disabled: boolean }) {
  return (
    <>
      <Button variant="ghost" onClick={onCancel}>
        Annullér
      </Button>
      <Button variant="primary" type="submit" form={formId} disabled={disabled}>
        {label}
      </Button>
    </>
  );
}

function NewEducationDialog({ onClose }: { onClose: () => void }) {
  const [name, setName] = useState('');
  const [yearName, setYearName] = useState('');
  const [busy, setBusy] = useState(false);
  const action = useAction();
  const toast = useToast();
  const navigate = useNavigate();
  const ready = name.trim() !== '' && !busy;

  const create = action(async () => {
    const educationId = await createEducation(name);
    if (yearName.trim()) {
      const yearId = await createYear(educationId, yearName);
      await setActiveYear(yearId);
    } else {
      await setActiveEducation(educationId);
    }
    onClose();
    navigate('/');
    toast('Uddannelse oprettet — du er nu i den');
  });

  const submit = async () => {
    if (!ready) return;
    setBusy(true);
    await create();
    setBusy(false);
  };

  return (
    <Modal
      open
      onClose={onClose}
      title="Tilføj uddannelse"
      description="En uddannelse er som en profil: den samler dine skoleår, fag og noter. Du bestemmer selv navnene."
      footer={<Footer onCancel={onClose} formId="new-education" label="Opret uddannelse" disabled={!ready} />}
    >
      <form id="new-education" className="form-stack" onSubmit={submitting(submit)}>
        <Field label="Navn på uddannelse" required>
          <TextInput
            data-autofocus
            value={name}
            maxLength={80}
            placeholder="Fx STX, Folkeskole, Datalogi på KU…"
            onChange={(event) => setName(event.target.value)}
          />
        </Field>
        <Field label="Første skoleår" hint="Valgfrit — du kan altid tilføje flere skoleår senere.">
          <TextInput
            value={yearName}
            maxLength={60}
            placeholder="Fx 1.G, 9. klasse, 1. semester…"
            onChange={(event) => setYearName(event.target.value)}
          />
        </Field>
      </form>
    </Modal>
  );
}

async function listOpenYears() {
  const years = await listYears();
  return years.filter((year) => !year.archived_at && !year.education_archived_at);
}

function NewSubjectDialog({ yearId, onClose }: { yearId: string | null; onClose: () => void }) {
  const { year: activeYear } = useActiveContext();
  const { data: years, error: yearsError, reload: reloadYears } = useLiveQuery(listOpenYears, [], {
    tables: ['education', 'school_year'],
  });
  const [picked, setPicked] = useState<string | null>(yearId ?? activeYear?.id ?? null);
  const [name, setName] = useState('');
  const [color, setColor] = useState('sky');
  const [icon, setIcon] = useState('book');
  const [busy, setBusy] = useState(false);
  const action = useAction();
  const navigate = useNavigate();

  // A year that cannot take subjects (archived, or gone) is never offered, so
  // the choice falls back to the first year on the list.
  const chosen = years?.some((year) => year.id === picked) ? picked : (years?.[0]?.id ?? null);
  const ready = name.trim() !== '' && chosen !== null && !busy && !yearsError;

  const create = action(async () => {
    const id = await createSubject(chosen!, name, color, icon);
    onClose();
    navigate(`/subjects/${id}`);
  }, 'Fag oprettet');

  const submit = async () => {
    if (!ready) return;
    setBusy(true);
    await create();
    setBusy(false);
  };

  const empty = years !== undefined && years.length === 0;
  return (
    <Modal
      open
      onClose={onClose}
      title="Nyt fag"
      description="Alle fag er dine egne — fra matematik til murerfag eller makroøkonomi."
      footer={<Footer onCancel={onClose} formId="new-subject" label="Opret fag" disabled={!ready} />}
    >
      {yearsError ? (
        <LoadError compact title="Skoleårene kunne ikke indlæses" error={yearsError} onRetry={reloadYears} />
      ) : empty ? (
        <p className="dialog-note">Du skal først oprette en uddannelse med et skoleår, før du kan tilføje fag.</p>
      ) : years ? (
        <form id="new-subject" className="form-stack" onSubmit={submitting(submit)}>
          <Field label="Navn" required>
            <TextInput
              data-autofocus
              value={name}
              maxLength={60}
              placeholder="Fx Matematik, Musik, Programmering…"
              onChange={(event) => setName(event.target.value)}
            />
          </Field>
          <Field label="Skoleår">
            <Select value={chosen ?? ''} onChange={(event) => setPicked(event.target.value)}>
              {years.map((year) => (
                <option key={year.id} value={year.id}>
                  {year.education_name} · {year.name}
                </option>
              ))}
            </Select>
          </Field>
          <SubjectLookFields color={color} icon={icon} onColor={setColor} onIcon={setIcon} />
        </form>
      ) : null}
    </Modal>
  );
}

interface NewNoteProps {
  subjectId: string | null;
  folderId: string | null;
  kind: NoteKind;
  onClose: () => void;
}

function NewNoteDialog({ subjectId, folderId, kind: startKind, onClose }: NewNoteProps) {
  const { year: activeYear } = useActiveContext();
  const {
    data: subjects,
    error: subjectsError,
    reload: reloadSubjects,
  } = useLiveQuery(listActiveSubjects, [], { tables: ['subject', 'school_year', 'education'] });
  const [kind, setKind] = useState<NoteKind>(startKind);
  const [picked, setPicked] = useState<string | null>(subjectId);
  const [title, setTitle] = useState('');
  const [busy, setBusy] = useState(false);
  const action = useAction();
  const navigate = useNavigate();

  const fallback =
    subjects?.find((subject) => subject.school_year_id === activeYear?.id)?.id ?? subjects?.[0]?.id ?? null;
  const chosen = picked ?? fallback;
  const ready = chosen !== null && !busy && !subjectsError;

  const create = action(async () => {
    // The folder belongs to the subject the dialog was opened from.
    const folder = chosen === subjectId ? folderId : null;
    const id = await createNote(chosen!, folder, kind, title);
    onClose();
    navigate(`/notes/${id}`);
  });

  const submit = async () => {
    if (!ready) return;
    setBusy(true);
    await create();
    setBusy(false);
  };

  const empty = subjects !== undefined && subjects.length === 0;
  return (
    <Modal
      open
      width="lg"
      onClose={onClose}
      title={NOTE_KINDS[kind].newLabel}
      footer={<Footer onCancel={onClose} formId="new-note" label="Opret og åbn" disabled={!ready} />}
    >
      {subjectsError ? (
        <LoadError compact title="Fagene kunne ikke indlæses" error={subjectsError} onRetry={reloadSubjects} />
      ) : empty ? (
        <p className="dialog-note">Opret først et fag — noter bor altid i et fag, så du kan finde dem igen.</p>
      ) : subjects ? (
        <form id="new-note" className="form-stack" onSubmit={submitting(submit)}>
          <div className="kind-cards" role="group" aria-label="Type">
            {NOTE_KIND_LIST.map((key) => {
              const Icon = NOTE_KIND_ICONS[key];
              return (
                <button
                  key={key}
                  type="button"
                  className={classNames('kind-card', key === kind && 'is-chosen')}
                  aria-pressed={key === kind}
                  onClick={() => setKind(key)}
                >
                  <Icon size={20} aria-hidden="true" />
                  <span className="kind-card-label">{NOTE_KINDS[key].label}</span>
                  <span className="kind-card-hint">{NOTE_KINDS[key].hint}</span>
                </button>
              );
            })}
          </div>
          <Field label="Titel">
            <TextInput
              data-autofocus
              value={title}
              maxLength={140}
              placeholder="Fx Differentialregning — introduktion"
              onChange={(event) => setTitle(event.target.value)}
            />
          </Field>
          <Field label="Fag">
            <Select value={chosen ?? ''} onChange={(event) => setPicked(event.target.value)}>
              {subjects.map((subject) => (
                <option key={subject.id} value={subject.id}>
                  {subject.name} — {subject.education_name} · {subject.school_year_name}
                </option>
              ))}
            </Select>
          </Field>
        </form>
      ) : null}
    </Modal>
  );
}
