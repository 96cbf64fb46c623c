// The assignment's material: the parts made in it, and the notes linked from
// the subjects, each with its actions.

import { Archive, FolderInput, Link2, MoreHorizontal, Trash2, Unlink } from 'lucide-react';
import type { AssignmentItemRow } from '../../data/assignments';
import { unlinkNoteFromAssignment } from '../../data/assignments';
import { NOTE_KIND_LIST, NOTE_KINDS, type NoteKind } from '../../data/noteKinds';
import { deleteNote, moveNote, setNoteArchived } from '../../data/notes';
import { KindIcon } from '../../shell/kit/noteKindIcons';
import { Button } from '../../shell/kit/Button';
import { useDialogs } from '../../shell/kit/dialogs';
import { classNames, relativeTime } from '../../shell/kit/format';
import { useAction } from '../../shell/kit/useAction';
import { Menu, type MenuItem } from '../../shell/Menu';
import { MoveDialog } from '../FolderPicker';
import { useState } from 'react';
import { tintClass } from '../../shell/kit/subjects';

export interface MaterialTabProps {
  assignmentId: string;
  subjectColor: string;
  ownParts: AssignmentItemRow[];
  linked: AssignmentItemRow[];
  onCreatePart: (kind: NoteKind) => Promise<string | undefined>;
  onOpenNote: (noteId: string) => void;
  onLink: () => void;
}

function ItemRow({
  item, color, line, menu, onOpen,
}: {
  item: AssignmentItemRow;
  color: string;
  line: string;
  menu: MenuItem[];
  onOpen: () => void;
}) {
  return (
    <div className="list-row">
      <button type="button" className="list-row-main" onClick={onOpen}>
        <span className={classNames('row-tile', 'row-tile-sm', tintClass(color), 'bg-tint', 'text-tint')}>
          <KindIcon kind={item.kind} size={15} />
        </span>
        <span className="row-text">
          <span className="row-title">{item.title}</span>
          <span className="row-line">{line}</span>
        </span>
      </button>
      <Menu
        items={menu}
        trigger={(props) => (
          <Button variant="ghost" size="icon" aria-label="Handlinger" title="Handlinger" {...props}>
            <MoreHorizontal size={16} aria-hidden />
          </Button>
        )}
      />
    </div>
  );
}

export function MaterialTab({ assignmentId, subjectColor, ownParts, linked, onCreatePart, onOpenNote, onLink }: MaterialTabProps) {
  const action = useAction();
  const { confirm } = useDialogs();
  const [moving, setMoving] = useState<AssignmentItemRow | null>(null);

  const askDelete = async (item: AssignmentItemRow) => {
    const yes = await confirm({
      title: `Slet “${item.title}” permanent?`,
      body: 'Den og dens filer slettes permanent.',
      confirmLabel: 'Slet',
      danger: true,
    });
    if (yes) await action(deleteNote, 'Slettet')(item.id);
  };

  const ownMenu = (item: AssignmentItemRow): MenuItem[] => [
    { label: 'Flyt til et fag…', icon: <FolderInput size={16} />, onSelect: () => setMoving(item) },
    { label: 'Arkivér', icon: <Archive size={16} />, onSelect: () => void action(setNoteArchived, 'Arkiveret — du finder den i Arkiv')(item.id, true) },
    'divider',
    { label: 'Slet…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void askDelete(item) },
  ];

  const linkedMenu = (item: AssignmentItemRow): MenuItem[] => [
    {
      label: 'Fjern fra opgaven',
      icon: <Unlink size={16} />,
      onSelect: () =>
        void action(unlinkNoteFromAssignment, 'Fjernet fra opgaven — noten findes stadig i sit fag')(assignmentId, item.id),
    },
  ];

  return (
    <div className="material-tab">
      <section className="material-section">
        <h3 className="material-heading">Lavet i opgaven</h3>
        <p className="field-note">Arbejdsark, noter og dokumenter, der kun hører til denne opgave.</p>
        <div className="material-create">
          {NOTE_KIND_LIST.map((kind) => (
            <Button
              key={kind}
              size="sm"
              variant="secondary"
              icon={<KindIcon kind={kind} size={14} />}
              onClick={async () => {
                const id = await onCreatePart(kind);
                if (id) onOpenNote(id);
              }}
            >
              {NOTE_KINDS[kind].newLabel}
            </Button>
          ))}
        </div>
        {ownParts.length === 0 ? (
          <p className="dashed-box">Intet endnu. Opret fx et ark til opgavens statistik eller en note til dine idéer.</p>
        ) : (
          <div className="row-card">
            {ownParts.map((item) => (
              <ItemRow
                key={item.id}
                item={item}
                color={subjectColor}
                line={`Redigeret ${relativeTime(item.updated_at)}`}
                menu={ownMenu(item)}
                onOpen={() => onOpenNote(item.id)}
              />
            ))}
          </div>
        )}
      </section>

      <section className="material-section">
        <div className="material-section-head">
          <div>
            <h3 className="material-heading">Materiale fra dine fag</h3>
            <p className="field-note">Noter fra undervisningen, som opgaven bygger på. De bliver i deres fag — her er en genvej.</p>
          </div>
          <Button size="sm" variant="soft" icon={<Link2 size={14} aria-hidden />} onClick={onLink}>
            Tilknyt noter…
          </Button>
        </div>
        {linked.length === 0 ? (
          <p className="dashed-box">
            Tilknyt noter fra dine fag — eller brug “Tilknyt” i panelet med relevante noter, mens du skriver.
          </p>
        ) : (
          <div className="row-card">
            {linked.map((item) => (
              <ItemRow
                key={item.id}
                item={item}
                color={item.subject_color}
                line={`${item.subject_name} · ${item.school_year_name}${item.archived_at ? ' · arkiveret' : ''}`}
                menu={linkedMenu(item)}
                onOpen={() => onOpenNote(item.id)}
              />
            ))}
          </div>
        )}
      </section>

      {moving && (
        <MoveDialog
          title={`Flyt “${moving.title}” til et fag`}
          initialSubjectId={moving.subject_id}
          initialFolderId={null}
          onClose={() => setMoving(null)}
          onMove={(subjectId, folderId) => action(moveNote, 'Flyttet — den ligger nu i faget')(moving.id, subjectId, folderId)}
        />
      )}
    </div>
  );
}
