// Creates and edits a glossary term, and saves a discovered one: its fields,
// the related terms as chips that switch the dialog, and the notes it is
// linked to (or, for a suggestion, found in).

import { useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { EyeOff, FileText, Link2, Trash2, X } from 'lucide-react';
import { UserFacingError } from '../data/failures';
import {
  createTerm, deleteTerm, findTermByName, linkTermToNote, listTermNotes, unlinkTermFromNote, updateTerm,
  type TermFields, type TermListRow,
} from '../data/terms';
import { useLiveQuery } from '../data/useLiveQuery';
import { NotePicker } from './NotePicker';
import { Button } from '../shell/kit/Button';
import { useDialogs } from '../shell/kit/dialogs';
import { classNames } from '../shell/kit/format';
import { Field, Select, TextArea, TextInput } from '../shell/kit/inputs';
import { LoadError } from '../shell/kit/LoadError';
import { Modal } from '../shell/kit/Modal';
import { useAction } from '../shell/kit/useAction';
import { loadTermSubjectChoices, relatedNames } from './termChoices';
import './glossary.css';

export interface TermStart {
  name?: string;
  subject_id?: string | null;
  definition?: string;
  explanation?: string;
  example?: string;
  related?: string;
}

export interface TermDialogProps {
  /** The saved term to edit; none for a new one. */
  term?: TermListRow | null;
  /** Starting values of a new term (a suggestion's). */
  start?: TermStart;
  /** A note to link a new term to. */
  noteId?: string | null;
  /** The notes a suggestion was found in. */
  foundIn?: ReadonlyArray<{ id: string; title: string }>;
  /** Dismisses a suggestion for good ("Ikke et fagord"). */
  onDismiss?: () => Promise<void> | void;
  /** Switches to another saved term; without it related names are not chips. */
  onOpenTerm?: (term: TermListRow) => void;
  /** The saved terms, for the related chips. */
  savedTerms?: readonly TermListRow[];
  onClose: () => void;
}

function fieldsOf(term: TermListRow | null | undefined, start: TermStart | undefined): Required<TermStart> {
  return {
    name: term?.name ?? start?.name ?? '',
    subject_id: term?.subject_id ?? start?.subject_id ?? '',
    definition: term?.definition ?? start?.definition ?? '',
    explanation: term?.explanation ?? start?.explanation ?? '',
    example: term?.example ?? start?.example ?? '',
    related: term?.related ?? start?.related ?? '',
  };
}

export const duplicateTermMessage = (name: string) => `“${name}” findes allerede i fagordbogen`;

export function TermDialog({ term, start, noteId, foundIn, onDismiss, onOpenTerm, savedTerms = [], onClose }: TermDialogProps) {
  const action = useAction();
  const dialogs = useDialogs();
  const navigate = useNavigate();
  const [initial] = useState(() => fieldsOf(term, start));
  const [fields, setFields] = useState(initial);
  const [picking, setPicking] = useState(false);
  const [busy, setBusy] = useState(false);
  const edit = (patch: Partial<TermStart>) => setFields((current) => ({ ...current, ...patch }));
  const changed = (Object.keys(initial) as Array<keyof TermStart>).some((key) => (fields[key] ?? '') !== (initial[key] ?? ''));

  const termId = term?.id ?? null;
  const { data: subjects, error: subjectsError, reload: reloadSubjects } = useLiveQuery(() => loadTermSubjectChoices(term?.subject_id ?? start?.subject_id ?? null), [
    term?.subject_id, start?.subject_id,
  ], { tables: ['subject', 'school_year', 'education'] });
  const { data: linkedNotes, error: linkedNotesError, reload: reloadLinkedNotes } = useLiveQuery(
    () => (termId ? listTermNotes(termId) : Promise.resolve([])),
    [termId],
    { tables: ['term_note', 'note'] },
  );

  const title = term ? 'Begreb' : foundIn ? 'Fundet i dine noter' : 'Nyt begreb';
  const ready = fields.name.trim() !== '' && !busy;

  const save = action(async () => {
    const values: TermFields = { ...fields, subject_id: fields.subject_id || null };
    const found = await findTermByName(fields.name);
    if (found && found.id !== termId) throw new UserFacingError(duplicateTermMessage(found.name));
    if (term) {
      await updateTerm(term.id, values);
    } else {
      const id = await createTerm(values, noteId);
      for (const note of foundIn ?? []) if (note.id !== noteId) await linkTermToNote(id, note.id);
    }
    onClose();
    return true;
  }, term ? 'Gemt' : 'Begrebet er gemt i fagordbogen');

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (!ready) return;
    setBusy(true);
    await save();
    setBusy(false);
  };

  const removeTerm = action(async (id: string) => {
    await deleteTerm(id);
    onClose();
  }, 'Begrebet er slettet');
  const remove = async () => {
    if (!term) return;
    const confirmed = await dialogs.confirm({
      title: 'Slet begrebet?',
      body: `“${term.name}” fjernes fra din fagordbog.`,
      confirmLabel: 'Slet',
      danger: true,
    });
    if (confirmed) await removeTerm(term.id);
  };

  const dismiss = action(async () => {
    await onDismiss?.();
    onClose();
  }, 'Skjult — TAVRUN foreslår det ikke igen');

  // Switching to another term drops what is typed here; ask first.
  const openRelated = async (other: TermListRow) => {
    if (changed) {
      const discard = await dialogs.confirm({
        title: 'Kassér ændringerne?',
        body: `Det, du har skrevet om “${fields.name.trim() || initial.name}”, er ikke gemt.`,
        confirmLabel: 'Kassér',
        danger: true,
      });
      if (!discard) return;
    }
    onOpenTerm?.(other);
  };

  const link = action(async (picked: string) => {
    if (!termId) return;
    await linkTermToNote(termId, picked);
    setPicking(false);
  }, 'Noten er knyttet til begrebet');
  const unlink = action((picked: string) => (termId ? unlinkTermFromNote(termId, picked) : undefined));

  const openNote = (id: string) => {
    onClose();
    navigate(`/notes/${id}`);
  };

  if (picking && term) {
    return (
      <NotePicker title={`Knyt en note til “${term.name}”`} onPick={(note) => void link(note.id)} onClose={() => setPicking(false)} />
    );
  }

  const related = relatedNames(fields.related);
  const savedByName = new Map(savedTerms.map((saved) => [saved.name.toLocaleLowerCase('da'), saved]));
  const subjectOptions = subjects ?? [];

  return (
    <Modal
      open
      width="lg"
      onClose={onClose}
      title={title}
      footer={
        <div className="term-dialog-footer">
          {term && (
            <Button variant="ghost" icon={<Trash2 size={16} aria-hidden="true" />} onClick={() => void remove()}>
              Slet
            </Button>
          )}
          {!term && onDismiss && (
            <Button variant="ghost" icon={<EyeOff size={16} aria-hidden="true" />} onClick={() => void dismiss()}>
              Ikke et fagord
            </Button>
          )}
          <span className="term-dialog-gap" />
          <Button variant="ghost" onClick={onClose}>
            Annullér
          </Button>
          <Button variant="primary" type="submit" form="term-form" disabled={!ready}>
            Gem
          </Button>
        </div>
      }
    >
      <form id="term-form" className="term-form" onSubmit={(event) => void submit(event)}>
        <Field label="Begreb" required>
          <TextInput
            data-autofocus
            value={fields.name}
            maxLength={100}
            placeholder="Fx Elasticitet"
            onChange={(event) => edit({ name: event.target.value })}
          />
        </Field>
        <Field label="Fag">
          <Select value={fields.subject_id ?? ''} onChange={(event) => edit({ subject_id: event.target.value })}>
            <option value="">Intet fag</option>
            {subjectOptions.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </Select>
        </Field>
        {subjectsError && (
          <div className="term-form-wide">
            <LoadError compact title="Fagene kunne ikke indlæses" error={subjectsError} onRetry={reloadSubjects} />
          </div>
        )}
        <div className="term-form-wide">
          <Field label="Faglig definition">
            <TextArea
              rows={2}
              value={fields.definition}
              placeholder="Den præcise definition — gerne med kilde"
              onChange={(event) => edit({ definition: event.target.value })}
            />
          </Field>
        </div>
        <div className="term-form-wide">
          <Field label="Forklaret enkelt">
            <TextArea rows={2} value={fields.explanation} placeholder="Med dine egne ord" onChange={(event) => edit({ explanation: event.target.value })} />
          </Field>
        </div>
        <div className="term-form-wide">
          <Field label="Eksempel">
            <TextArea rows={2} value={fields.example} onChange={(event) => edit({ example: event.target.value })} />
          </Field>
        </div>
        <div className="term-form-wide">
          <Field label="Relaterede begreber" hint="Adskil med komma">
            <TextInput value={fields.related} placeholder="Fx Udbud, Efterspørgsel" onChange={(event) => edit({ related: event.target.value })} />
          </Field>
          {onOpenTerm && related.length > 0 && (
            <div className="term-chips">
              {related.map((name) => {
                const saved = savedByName.get(name.toLocaleLowerCase('da'));
                return saved && saved.id !== termId ? (
                  <button key={name} type="button" className="term-chip is-saved" onClick={() => void openRelated(saved)}>
                    {name}
                  </button>
                ) : (
                  <span key={name} className={classNames('term-chip', !saved && 'is-missing')} title={saved ? undefined : 'Ikke oprettet endnu'}>
                    {name}
                  </span>
                );
              })}
            </div>
          )}
        </div>
      </form>

      {!term && foundIn && foundIn.length > 0 && (
        <section className="term-notes">
          <h3 className="term-notes-title">Fundet i</h3>
          <div className="term-note-list">
            {foundIn.map((note) => (
              <button key={note.id} type="button" className="term-note" onClick={() => openNote(note.id)}>
                <FileText size={15} aria-hidden="true" />
                <span>{note.title}</span>
              </button>
            ))}
          </div>
        </section>
      )}

      {term && (
        <section className="term-notes">
          <div className="term-notes-head">
            <h3 className="term-notes-title">Noter om begrebet</h3>
            <Button variant="ghost" size="sm" icon={<Link2 size={14} aria-hidden="true" />} onClick={() => setPicking(true)}>
              Knyt note…
            </Button>
          </div>
          {linkedNotesError && !linkedNotes && (
            <LoadError compact title="Noterne om begrebet kunne ikke indlæses" error={linkedNotesError} onRetry={reloadLinkedNotes} />
          )}
          {linkedNotes && linkedNotes.length === 0 && <p className="term-notes-empty">Ingen noter knyttet endnu.</p>}
          <div className="term-note-list">
            {(linkedNotes ?? []).map((note) => (
              <div key={note.id} className="term-note-row">
                <button type="button" className="term-note" onClick={() => openNote(note.id)}>
                  <FileText size={15} aria-hidden="true" />
                  <span>{note.title}</span>
                </button>
                <button type="button" className="term-note-unlink" aria-label="Fjern tilknytning" title="Fjern tilknytning" onClick={() => void unlink(note.id)}>
                  <X size={14} aria-hidden="true" />
                </button>
              </div>
            ))}
          </div>
        </section>
      )}
    </Modal>
  );
}
