// The form that starts an assignment: its place, title and description, the
// kind of its main text with an optional starting structure, the teacher's
// papers waiting to be attached, and the due date. The new assignment opens
// in place of the form, so Back leads to where the student came from.

import { useEffect, useRef, useState, type DragEvent, type FormEvent } from 'react';
import { useNavigate, useSearchParams } from 'react-router-dom';
import { ArrowLeft, Paperclip, PenLine, X } from 'lucide-react';
import { isChosenFile, MAX_ATTACHMENT_BYTES, type PickedFile } from '../../data/attachments';
import { createAssignment } from '../../data/assignments';
import { isRichText, NOTE_KIND_LIST, NOTE_KINDS, type NoteKind } from '../../data/noteKinds';
import { listActiveSubjects } from '../../data/subjects';
import { useLiveQuery } from '../../data/useLiveQuery';
import { attachFiles } from '../../attachments/attachFiles';
import { chooseInHostDialog, choosesInHostDialog } from '../../attachments/chooseFiles';
import { DateField } from '../../shell/DateField';
import { useActiveContext } from '../../shell/ActiveContext';
import { Button } from '../../shell/kit/Button';
import { useCreateDialogs } from '../../shell/kit/createDialogs';
import { Field, Select, TextArea, TextInput } from '../../shell/kit/inputs';
import { LoadError } from '../../shell/kit/LoadError';
import { Card, EmptyState, PageContainer, PageHeader, PageSpinner } from '../../shell/kit/page';
import { useToast } from '../../shell/kit/toast';
import { useAction } from '../../shell/kit/useAction';
import { useHostDrop } from '../../shell/hostFileDrops';
import { chooseEducation, chooseYear, educationOptions, startingPlace, subjectOptions, yearOptions, type Place } from './placeChoice';
import { NO_STRUCTURE_HINT, STRUCTURES, structureJson } from './structures';
import './assignments.css';

export const TOO_LARGE_MESSAGE = 'Filer over 50 MB kan ikke vedhæftes';
const TITLE_MAX = 140;

/** The kinds an assignment can start as, with what its main text is then called. */
const KINDS = NOTE_KIND_LIST.flatMap((kind) => {
  const label = NOTE_KINDS[kind].assignmentLabel;
  return label ? [{ kind, label }] : [];
});

export default function NewAssignmentPage() {
  const navigate = useNavigate();
  const create = useCreateDialogs();
  const subjects = useLiveQuery(listActiveSubjects, []);

  let body;
  if (subjects.error) {
    body = (
      <Card>
        <LoadError title="Dine fag kunne ikke indlæses" error={subjects.error} onRetry={subjects.reload} />
      </Card>
    );
  } else if (!subjects.data) {
    body = <PageSpinner />;
  } else if (subjects.data.length === 0) {
    body = (
      <Card>
        <EmptyState
          title="Du har ingen aktive fag"
          body="En opgave hører til et fag. Opret et fag først."
          actions={
            <Button variant="primary" onClick={() => create?.newSubject()}>
              Opret fag
            </Button>
          }
        />
      </Card>
    );
  } else {
    body = <NewAssignmentForm subjects={subjects.data} />;
  }

  return (
    <PageContainer className="new-assignment">
      <div>
        <Button variant="ghost" size="sm" icon={<ArrowLeft size={16} aria-hidden />} onClick={() => navigate(-1)}>
          Tilbage
        </Button>
      </div>
      <PageHeader
        eyebrow="Opgavetilstand"
        title="Start en ny opgave"
        subtitle="Mens du skriver, finder TAVRUN dine tidligere noter, der handler om det samme."
      />
      {body}
    </PageContainer>
  );
}

type Subjects = Awaited<ReturnType<typeof listActiveSubjects>>;

function NewAssignmentForm({ subjects }: { subjects: Subjects }) {
  const navigate = useNavigate();
  const toast = useToast();
  const action = useAction();
  const [params] = useSearchParams();
  const { year: activeYear } = useActiveContext();
  const [place, setPlace] = useState<Place | null>(null);
  const [title, setTitle] = useState('');
  const [description, setDescription] = useState('');
  const [kind, setKind] = useState<NoteKind>('document');
  const [structureId, setStructureId] = useState('');
  const [files, setFiles] = useState<PickedFile[]>([]);
  const [dropTarget, setDropTarget] = useState(false);
  const [dueDate, setDueDate] = useState('');
  const [running, setRunning] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);

  // Taken once, when the list first comes; later changes of the list leave the choice alone.
  useEffect(() => {
    setPlace((current) => current ?? startingPlace(subjects, params.get('subject'), activeYear?.id ?? null));
  }, [subjects, params, activeYear]);

  const structure = STRUCTURES.find((entry) => entry.id === structureId) ?? null;
  const canSubmit = Boolean(place?.subjectId) && title.trim() !== '' && !running;

  const takeFiles = (list: readonly PickedFile[]) => {
    if (list.length === 0) return;
    // A file chosen in the host's dialog is measured by the host when it copies it.
    const tooLarge = (file: PickedFile) => !isChosenFile(file) && file.size > MAX_ATTACHMENT_BYTES;
    if (list.some(tooLarge)) toast(TOO_LARGE_MESSAGE, 'error');
    const fitting = list.filter((file) => !tooLarge(file));
    if (fitting.length > 0) setFiles((current) => [...current, ...fitting]);
  };

  const chooseFiles = async () => {
    if (!choosesInHostDialog()) return fileInput.current?.click();
    const chosen = await action(chooseInHostDialog)();
    if (chosen) takeFiles(chosen);
  };
  // Files dropped from another program on the desktop, as the host names them.
  const hostDrop = useHostDrop(({ files }) => {
    takeFiles(files);
    return files.length > 0;
  });

  const onDrop = (event: DragEvent) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    setDropTarget(false);
    takeFiles([...event.dataTransfer.files]);
  };

  const start = action(async () => {
    if (!place) return;
    const newId = await createAssignment({
      subjectId: place.subjectId,
      title,
      description,
      dueDate: dueDate || null,
      kind,
      contentJson: isRichText(kind) && structure ? structureJson(structure) : undefined,
    });
    // Files that fail are named with their reason; the assignment opens either way.
    await action(attachFiles)('assignment', newId, files);
    navigate(`/assignments/${newId}`, { replace: true });
  });

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSubmit) return;
    setRunning(true);
    await start();
    setRunning(false);
  };

  if (!place) return <PageSpinner />;
  const years = yearOptions(subjects, place.educationId);
  const subjectList = subjectOptions(subjects, place.yearId);

  return (
    <Card>
      <form className="new-assignment-form" onSubmit={(event) => void submit(event)}>
        <div className="place-row">
          <Field label="1. Uddannelse" required>
            <Select
              required
              value={place.educationId}
              onChange={(event) => setPlace(chooseEducation(subjects, event.target.value) ?? place)}
            >
              {educationOptions(subjects).map((option) => (
                <option key={option.id} value={option.id}>
                  {option.name}
                </option>
              ))}
            </Select>
          </Field>
          <Field label="2. Skoleår" required>
            <Select required value={place.yearId} onChange={(event) => setPlace(chooseYear(subjects, event.target.value) ?? place)}>
              {years.map((option) => (
                <option key={option.id} value={option.id}>
                  {option.name}
                </option>
              ))}
            </Select>
          </Field>
          <Field label="3. Fag" required>
            <Select required value={place.subjectId} onChange={(event) => setPlace({ ...place, subjectId: event.target.value })}>
              {subjectList.map((option) => (
                <option key={option.id} value={option.id}>
                  {option.name}
                </option>
              ))}
            </Select>
          </Field>
        </div>

        <Field label="4. Titel" required>
          <TextInput
            autoFocus
            required
            value={title}
            maxLength={TITLE_MAX}
            placeholder="Fx Musikkens historie"
            onChange={(event) => setTitle(event.target.value)}
          />
        </Field>

        <Field label="5. Opgavebeskrivelse" hint="Ordene her bruges også til at finde relevante noter fra start.">
          <TextArea
            rows={5}
            value={description}
            placeholder="Fx Skriv en opgave om musikkens historiske udvikling…"
            onChange={(event) => setDescription(event.target.value)}
          />
        </Field>

        <div className="field">
          <span className="field-label" id="kind-caption">
            Hvad skal opgaven laves i?
          </span>
          <div className="kind-choice" role="radiogroup" aria-labelledby="kind-caption">
            {KINDS.map((entry) => (
              <Button
                key={entry.kind}
                role="radio"
                aria-checked={kind === entry.kind}
                variant={kind === entry.kind ? 'primary' : 'secondary'}
                onClick={() => setKind(entry.kind)}
              >
                {entry.label}
              </Button>
            ))}
          </div>
          <span className="field-hint">Du kan altid tilføje flere dele til opgaven bagefter.</span>
        </div>

        {isRichText(kind) && (
          <Field label="Startstruktur" hint={structure ? structure.description : NO_STRUCTURE_HINT}>
            <Select className="structure-select" value={structureId} onChange={(event) => setStructureId(event.target.value)}>
              <option value="">Tom opgave</option>
              {STRUCTURES.map((entry) => (
                <option key={entry.id} value={entry.id}>
                  {entry.name}
                </option>
              ))}
            </Select>
          </Field>
        )}

        <div
          ref={hostDrop}
          className={dropTarget ? 'waiting-files is-drop-target' : 'waiting-files'}
          onDragOver={(event) => {
            if (!event.dataTransfer.types.includes('Files')) return;
            event.preventDefault();
            setDropTarget(true);
          }}
          onDragLeave={() => setDropTarget(false)}
          onDrop={onDrop}
        >
          <span className="field-label">Papirer til opgaven</span>
          <div className="waiting-chips">
            <Button variant="soft" size="sm" icon={<Paperclip size={14} aria-hidden />} onClick={() => void chooseFiles()}>
              Vedhæft filer
            </Button>
            {files.map((file, index) => (
              <span key={`${index}:${file.name}`} className="waiting-chip">
                <span className="waiting-chip-name" title={file.name}>
                  {file.name}
                </span>
                <button
                  type="button"
                  className="icon-button"
                  aria-label={`Fjern ${file.name}`}
                  onClick={() => setFiles((current) => current.filter((_, at) => at !== index))}
                >
                  <X size={13} aria-hidden />
                </button>
              </span>
            ))}
          </div>
          <span className="field-hint">Valgfri. Fx opgaveformulering eller bilag fra din lærer, som PDF eller billede.</span>
          <input
            ref={fileInput}
            type="file"
            multiple
            hidden
            data-testid="assignment-files"
            onChange={(event) => {
              takeFiles([...(event.target.files ?? [])]);
              event.target.value = '';
            }}
          />
        </div>

        <div className="field">
          <span className="field-label">Afleveringsdato</span>
          <DateField label="Afleveringsdato" value={dueDate} onChange={setDueDate} />
          <span className="field-hint">Valgfri. Skriv fx 20.12.2026, eller vælg i kalenderen.</span>
        </div>

        <div className="form-buttons">
          <Button variant="ghost" onClick={() => navigate(-1)}>
            Annullér
          </Button>
          <Button type="submit" variant="primary" size="lg" icon={<PenLine size={16} aria-hidden />} disabled={!canSubmit}>
            Start opgave
          </Button>
        </div>
      </form>
    </Card>
  );
}
