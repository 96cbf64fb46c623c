// Where a note or folder lives, shown and changed: the breadcrumb trail and
// the move dialog that picks a subject and a folder in it.

import { Fragment, useState } from 'react';
import { Link } from 'react-router-dom';
import { ChevronRight, Folder, House } from 'lucide-react';
import { listFolders, type FolderRow } from '../data/folders';
import { listActiveSubjects, type SubjectRow } from '../data/subjects';
import { useLiveQuery } from '../data/useLiveQuery';
import { Button } from '../shell/kit/Button';
import { classNames } from '../shell/kit/format';
import { Field, Select } from '../shell/kit/inputs';
import { LoadError } from '../shell/kit/LoadError';
import { Modal } from '../shell/kit/Modal';
import { folderTreeRows } from './folderTree';
import './folderPicker.css';

export interface Crumb {
  label: string;
  to?: string;
}

export function Breadcrumbs({ items }: { items: Crumb[] }) {
  return (
    <nav className="crumbs" aria-label="Placering">
      {items.map((item, index) => (
        <Fragment key={`${index}-${item.label}`}>
          {index > 0 && <ChevronRight size={14} className="crumb-separator" aria-hidden />}
          {item.to ? (
            <Link className="crumb crumb-link" to={item.to} title={item.label}>
              {item.label}
            </Link>
          ) : (
            <span className="crumb" title={item.label}>
              {item.label}
            </span>
          )}
        </Fragment>
      ))}
    </nav>
  );
}

export interface MoveDialogProps {
  title: string;
  initialSubjectId: string;
  initialFolderId: string | null;
  lockSubject?: boolean;
  excludeFolderId?: string | null;
  onClose: () => void;
  onMove: (subjectId: string, folderId: string | null) => unknown;
}

const CURRENT_SUBJECT = '';

export function MoveDialog({
  title, initialSubjectId, initialFolderId, lockSubject = false, excludeFolderId, onClose, onMove,
}: MoveDialogProps) {
  const [subjectId, setSubjectId] = useState(initialSubjectId);
  const [folderId, setFolderId] = useState<string | null>(initialFolderId);
  const { data: subjects, error: subjectsError, reload: reloadSubjects } = useLiveQuery<SubjectRow[]>(
    () => listActiveSubjects(),
    [],
  );
  const { data: folders, error: foldersError, reload: reloadFolders } = useLiveQuery<FolderRow[]>(
    () => listFolders(subjectId),
    [subjectId],
  );
  const [moving, setMoving] = useState(false);

  const initialListed = subjects?.some((subject) => subject.id === initialSubjectId) ?? true;
  const rows = folderTreeRows(folders ?? [], excludeFolderId);

  const move = async () => {
    setMoving(true);
    try {
      await onMove(subjectId, folderId);
    } finally {
      onClose();
    }
  };

  return (
    <Modal
      open
      title={title}
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Annullér
          </Button>
          <Button variant="primary" className="primary-action" disabled={moving} onClick={() => void move()}>
            Flyt hertil
          </Button>
        </>
      }
    >
      {!lockSubject && (
        <Field label="Fag">
          <Select
            value={initialListed || subjectId !== initialSubjectId ? subjectId : CURRENT_SUBJECT}
            onChange={(event) => {
              setSubjectId(event.target.value === CURRENT_SUBJECT ? initialSubjectId : event.target.value);
              setFolderId(null);
            }}
          >
            {!initialListed && <option value={CURRENT_SUBJECT}>Nuværende fag</option>}
            {(subjects ?? []).map((subject) => (
              <option key={subject.id} value={subject.id}>
                {subject.name} — {subject.education_name} · {subject.school_year_name}
              </option>
            ))}
          </Select>
        </Field>
      )}
      {subjectsError && !lockSubject && (
        <LoadError compact title="Fagene kunne ikke indlæses" error={subjectsError} onRetry={reloadSubjects} />
      )}
      {foldersError && <LoadError compact title="Fagets mapper kunne ikke indlæses" error={foldersError} onRetry={reloadFolders} />}
      <div className="move-tree" role="listbox" aria-label="Mapper">
        <button
          type="button"
          role="option"
          aria-selected={folderId === null}
          className={classNames('move-row', folderId === null && 'is-chosen')}
          style={{ paddingLeft: 10 }}
          onClick={() => setFolderId(null)}
        >
          <House size={15} aria-hidden />
          Fagets forside (ingen mappe)
        </button>
        {rows.map(({ folder, depth }) => (
          <button
            key={folder.id}
            type="button"
            role="option"
            aria-selected={folderId === folder.id}
            className={classNames('move-row', folderId === folder.id && 'is-chosen')}
            style={{ paddingLeft: 10 + 18 * (depth + 1) }}
            onClick={() => setFolderId(folder.id)}
          >
            <Folder size={15} aria-hidden />
            {folder.name}
          </button>
        ))}
      </div>
    </Modal>
  );
}
