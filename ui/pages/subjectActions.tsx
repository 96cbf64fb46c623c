// What every place that acts on one subject shares: the subject menu (edit,
// archive or restore, delete) and the "Redigér fag" dialog.

import { useState, type FormEvent } from 'react';
import { Archive, ArchiveRestore, Pencil, Trash2 } from 'lucide-react';
import {
  countSubjectContents, deleteSubject, setSubjectArchived, updateSubject, type SubjectRow,
} from '../data/subjects';
import { useLiveQuery } from '../data/useLiveQuery';
import { listYears } from '../data/years';
import type { MenuItem } from '../shell/Menu';
import { Button } from '../shell/kit/Button';
import type { Dialogs } from '../shell/kit/dialogs';
import { plural } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { Field, Select, TextInput } from '../shell/kit/inputs';
import { Modal } from '../shell/kit/Modal';
import { SubjectLookFields } from '../shell/kit/subjects';
import { useAction, type RunAction } from '../shell/kit/useAction';
import { AlsoDeletedLine } from './deleteTexts';

export interface SubjectMenuSteps {
  confirm: Dialogs['confirm'];
  action: RunAction;
  onEdit: (subject: SubjectRow) => void;
  afterDelete?: () => void;
}

type MenuSubject = Pick<SubjectRow, 'id' | 'name' | 'archived_at'>;

/** Asks with the counts of what goes with the subject, then deletes. A failed count asks nothing. */
async function askAndDelete(subject: MenuSubject, { confirm, action, afterDelete }: SubjectMenuSteps) {
  const counts = await action(countSubjectContents)(subject.id);
  if (!counts) return;
  const yes = await confirm({
    title: `Slet “${subject.name}” permanent?`,
    confirmLabel: 'Slet permanent',
    danger: true,
    body: (
      <>
        <p>
          Dette sletter {plural(counts.folders, 'mappe', 'mapper')}, <strong>{plural(counts.notes, 'note', 'noter')}</strong>{' '}
          og {plural(counts.assignments, 'opgave', 'opgaver')} permanent. Arkivér i stedet, hvis du vil beholde indholdet.
        </p>
        <AlsoDeletedLine files={counts.files} planEvents={counts.planEvents} />
      </>
    ),
  });
  if (!yes) return;
  const deleted = await action(async () => {
    await deleteSubject(subject.id);
    return true;
  }, 'Fag slettet')();
  if (deleted) afterDelete?.();
}

export function subjectMenuItems(subject: SubjectRow, steps: SubjectMenuSteps): MenuItem[] {
  const { action, onEdit } = steps;
  const archiveItem: MenuItem = subject.archived_at
    ? {
        label: 'Gendan fra arkiv',
        icon: <ArchiveRestore size={16} />,
        onSelect: () => void action(setSubjectArchived, 'Fag gendannet')(subject.id, false),
      }
    : {
        label: 'Arkivér fag',
        icon: <Archive size={16} />,
        onSelect: () => void action(setSubjectArchived, 'Fag arkiveret — find det i Arkiv')(subject.id, true),
      };
  return [
    { label: 'Redigér fag', icon: <Pencil size={16} />, onSelect: () => onEdit(subject) },
    archiveItem,
    'divider',
    { label: 'Slet fag…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void askAndDelete(subject, steps) },
  ];
}

function yearLabel(year: { name: string; education_name: string; archived_at: string | null }): string {
  return `${year.education_name} · ${year.name}${year.archived_at ? ' (arkiveret)' : ''}`;
}

/** Edits name, year, colour and icon; stays open when saving fails. */
export function EditSubjectDialog({ subject, onClose }: { subject: SubjectRow; onClose: () => void }) {
  const action = useAction();
  const { data: years, error: yearsError, reload: reloadYears } = useLiveQuery(listYears, []);
  const [name, setName] = useState(subject.name);
  const [yearId, setYearId] = useState(subject.school_year_id);
  const [color, setColor] = useState(subject.color);
  const [icon, setIcon] = useState(subject.icon);
  const [busy, setBusy] = useState(false);
  const ready = name.trim() !== '' && !busy;

  const save = action(async () => {
    await updateSubject(subject.id, { name, color, icon, school_year_id: yearId });
    onClose();
  }, 'Fag opdateret');

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (!ready) return;
    setBusy(true);
    await save();
    setBusy(false);
  };

  return (
    <Modal
      open
      onClose={onClose}
      title="Redigér fag"
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Annullér
          </Button>
          <Button variant="primary" type="submit" form="edit-subject" disabled={!ready}>
            Gem
          </Button>
        </>
      }
    >
      <form id="edit-subject" className="form-stack" onSubmit={submit}>
        <Field label="Navn" required>
          <TextInput data-autofocus value={name} maxLength={60} onChange={(event) => setName(event.target.value)} />
        </Field>
        <Field label="Skoleår" hint="Flytter faget med alle dets mapper, noter og opgaver.">
          <Select value={yearId} onChange={(event) => setYearId(event.target.value)}>
            {(years ?? []).map((year) => (
              <option key={year.id} value={year.id}>
                {yearLabel(year)}
              </option>
            ))}
            {!years && <option value={subject.school_year_id}>{`${subject.education_name} · ${subject.school_year_name}`}</option>}
          </Select>
        </Field>
        {yearsError && (
          <LoadError compact title="De andre skoleår kunne ikke indlæses" error={yearsError} onRetry={reloadYears} />
        )}
        <SubjectLookFields color={color} icon={icon} onColor={setColor} onIcon={setIcon} />
      </form>
    </Modal>
  );
}
