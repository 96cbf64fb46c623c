// One subject's workspace: a small file manager over its folder tree. The
// viewed folder lives in the address (?folder=), so every step is in the
// browser's history. Notes, files and folders move by drag and drop onto a
// folder tile, the "up" row or a crumb of the path, or with the move dialog.

import { useRef, useState, type DragEvent, type ReactNode } from 'react';
import { useNavigate, useParams, useSearchParams } from 'react-router-dom';
import {
  Archive, ArrowLeft, CornerLeftUp, FilePlus, Folder, FolderInput, FolderPlus, MoreHorizontal, Paperclip, PenLine,
  Trash2,
} from 'lucide-react';
import { deleteAttachment, listLooseFiles, MAX_ATTACHMENT_BYTES, moveAttachment, type PickedFile } from '../data/attachments';
import { listAssignments } from '../data/assignments';
import { countFolderContents, createFolder, deleteFolder, folderPath, listFolders, moveFolder, renameFolder, type FolderRow } from '../data/folders';
import { NOTE_KIND_LIST, NOTE_KINDS } from '../data/noteKinds';
import { deleteNote, listNotesInFolder, moveNote, setNoteArchived, type NoteListRow } from '../data/notes';
import type { AttachmentRow } from '../data/orphanAttachments';
import { getSubject } from '../data/subjects';
import { useLiveQuery } from '../data/useLiveQuery';
import { attachFiles } from '../attachments/attachFiles';
import { chooseInHostDialog, choosesInHostDialog } from '../attachments/chooseFiles';
import { fileIcon } from '../attachments/fileIcon';
import { Menu, type MenuItem } from '../shell/Menu';
import { Button } from '../shell/kit/Button';
import { useCreateDialogs } from '../shell/kit/createDialogs';
import { useDialogs } from '../shell/kit/dialogs';
import { classNames, formatBytes, plural, relativeTime } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { KindIcon, NOTE_KIND_ICONS } from '../shell/kit/noteKindIcons';
import { Card, EmptyState, PageContainer, PageSpinner, SectionHeader } from '../shell/kit/page';
import { SubjectBadge, tintClass } from '../shell/kit/subjects';
import { useToast } from '../shell/kit/toast';
import { useHostDrop, type HostDrop } from '../shell/hostFileDrops';
import { useAction } from '../shell/kit/useAction';
import { AssignmentRow } from './AssignmentRow';
import { Breadcrumbs, MoveDialog } from './FolderPicker';
import { EditSubjectDialog, subjectMenuItems } from './subjectActions';
import { deleteFolderBody } from './SubjectWorkspaceTexts';
import { ConvertFilesButton, ViewerWithConversions } from './convertFiles';
import { dropEntries, dropHoldsFolder, walkDropEntries } from '../import/droppedEntries';
import { ImportDialog } from '../import/ImportDialog';
import { pickedSources } from '../import/importSources';
import { hostFileSource, listHostFolder } from '../import/hostFolder';
import type { SourceFile } from '../import/importTree';
import { FOLDER_UNREADABLE_MESSAGE } from '../import/importTexts';
import '../shell/rows.css';
import './pages.css';
import './subjectWorkspace.css';

const NOTE_TYPE = 'tavrun/note';
const FOLDER_TYPE = 'tavrun/folder';
const FILE_TYPE = 'tavrun/file';

const carriesOurs = (event: DragEvent) => Array.from(event.dataTransfer.types).some((type) => type.startsWith('tavrun/'));
const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer.types).includes('Files');

async function loadWorkspace(subjectId: string, folderId: string | null) {
  const subject = await getSubject(subjectId);
  if (!subject) return null;
  const [folders, notes, files, path, assignments] = await Promise.all([
    listFolders(subjectId),
    listNotesInFolder(subjectId, folderId),
    listLooseFiles(subjectId, folderId),
    folderPath(folderId),
    folderId ? Promise.resolve([]) : listAssignments({ subjectId }),
  ]);
  return { subject, folders, notes, files, path, assignments };
}

type Moving =
  | { kind: 'note'; note: NoteListRow }
  | { kind: 'folder'; folder: FolderRow }
  | { kind: 'file'; file: AttachmentRow };

export default function SubjectWorkspacePage() {
  const { id = '' } = useParams();
  const [params, setParams] = useSearchParams();
  const folderId = params.get('folder') || null;
  const navigate = useNavigate();
  const action = useAction();
  const toast = useToast();
  const { confirm, prompt } = useDialogs();
  const create = useCreateDialogs();
  const fileInput = useRef<HTMLInputElement>(null);
  const [moving, setMoving] = useState<Moving | null>(null);
  const [viewing, setViewing] = useState<AttachmentRow | null>(null);
  const [editing, setEditing] = useState(false);
  const [highlight, setHighlight] = useState<string | null>(null);
  const [droppedFolder, setDroppedFolder] = useState<SourceFile[] | null>(null);
  // Set once the subject is loaded: what a drop from another program does here.
  const takeHostDrop = useRef<(drop: HostDrop) => boolean>(() => false);
  const hostDrop = useHostDrop((drop) => takeHostDrop.current(drop));
  const { data, error, reload } = useLiveQuery(() => loadWorkspace(id, folderId), [id, folderId]);

  if (error && !data) return <LoadError title="Faget kunne ikke indlæses" error={error} onRetry={reload} />;
  if (data === undefined) return <PageSpinner />;
  if (data === null) {
    return (
      <EmptyState
        title="Faget findes ikke"
        body="Det kan være slettet."
        mood="curious"
        actions={<Button onClick={() => navigate('/subjects')}>Til fag</Button>}
      />
    );
  }

  const { subject, folders, notes, files, path, assignments } = data;
  const yearRoute = `/subjects?year=${subject.school_year_id}`;
  const place = `${subject.education_name} · ${subject.school_year_name}`;
  const viewed = path[path.length - 1] ?? null;
  const parentId = viewed?.parent_id ?? null;
  const parentName = parentId ? (folders.find((f) => f.id === parentId)?.name ?? 'Alle filer') : 'Alle filer';
  const subfolders = folders.filter((f) => f.parent_id === (folderId ?? null));
  const childCount = (folder: FolderRow) => folders.filter((f) => f.parent_id === folder.id).length;
  const empty = subfolders.length === 0 && notes.length === 0 && files.length === 0;

  const view = (target: string | null) => setParams(target ? { folder: target } : {});

  const newFolder = async () => {
    const name = await prompt({
      title: 'Ny mappe',
      label: 'Navn',
      placeholder: 'Fx Kapitel 4, Eksamen, Forelæsninger…',
      confirmLabel: 'Opret mappe',
    });
    if (name === null) return;
    await action(createFolder, 'Mappe oprettet')(subject.id, folderId, name);
  };

  const chooseFiles = async () => {
    if (!choosesInHostDialog()) return fileInput.current?.click();
    const chosen = await action(chooseInHostDialog)();
    if (chosen) await addFiles(chosen);
  };

  const addFiles = async (chosen: PickedFile[]) => {
    if (chosen.length === 0) return;
    if (folderId) await action(attachFiles, 'Fil gemt lokalt')('folder', folderId, chosen);
    else await action(attachFiles, 'Fil gemt lokalt')('subject', subject.id, chosen);
  };

  // A drop of the page's own drag types onto a place (null: the top level).
  const dropOn = async (target: string | null, event: DragEvent) => {
    setHighlight(null);
    const noteId = event.dataTransfer.getData(NOTE_TYPE);
    const draggedFolder = event.dataTransfer.getData(FOLDER_TYPE);
    const fileId = event.dataTransfer.getData(FILE_TYPE);
    const run = (operation: () => Promise<void>, success: string) => action(operation, success)();
    if (noteId) await run(() => moveNote(noteId, subject.id, target), 'Note flyttet');
    else if (draggedFolder && draggedFolder !== target) await run(() => moveFolder(draggedFolder, target), 'Mappe flyttet');
    else if (fileId) {
      await run(
        () => (target ? moveAttachment(fileId, 'folder', target) : moveAttachment(fileId, 'subject', subject.id)),
        'Fil flyttet',
      );
    }
  };

  const dropTarget = (key: string, target: string | null) => ({
    onDragOver: (event: DragEvent) => {
      if (!carriesOurs(event)) return;
      event.preventDefault();
      event.stopPropagation();
      setHighlight(key);
    },
    onDragLeave: (event: DragEvent) => {
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setHighlight((h) => (h === key ? null : h));
    },
    onDrop: (event: DragEvent) => {
      if (!carriesOurs(event)) return;
      event.preventDefault();
      event.stopPropagation();
      void dropOn(target, event);
    },
  });

  const askDeleteFolder = async (folder: FolderRow) => {
    const counts = await action(countFolderContents)(folder.id);
    if (!counts) return;
    const yes = await confirm({
      title: `Slet mappen “${folder.name}”?`,
      danger: true,
      confirmLabel: 'Slet permanent',
      body: deleteFolderBody(counts),
    });
    if (yes) await action(deleteFolder, 'Mappe slettet')(folder.id);
  };

  const askDeleteNote = async (note: NoteListRow) => {
    const yes = await confirm({
      title: 'Slet note permanent?',
      danger: true,
      confirmLabel: 'Slet',
      body: `“${note.title}” og dens filer slettes permanent.`,
    });
    if (yes) await action(deleteNote, 'Note slettet')(note.id);
  };

  const askDeleteFile = async (file: AttachmentRow) => {
    const yes = await confirm({
      title: 'Slet fil permanent?',
      danger: true,
      confirmLabel: 'Slet',
      body: `“${file.file_name}” slettes fra TAVRUN.`,
    });
    if (yes) await action(deleteAttachment, 'Fil slettet')(file.id);
  };

  const folderMenu = (folder: FolderRow): MenuItem[] => [
    {
      label: 'Omdøb',
      icon: <PenLine size={16} />,
      onSelect: async () => {
        const name = await prompt({ title: 'Omdøb mappe', label: 'Navn', initial: folder.name });
        if (name !== null) await action(renameFolder)(folder.id, name);
      },
    },
    { label: 'Flyt…', icon: <FolderInput size={16} />, onSelect: () => setMoving({ kind: 'folder', folder }) },
    'divider',
    { label: 'Slet mappe…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void askDeleteFolder(folder) },
  ];

  const noteMenu = (note: NoteListRow): MenuItem[] => [
    { label: 'Flyt…', icon: <FolderInput size={16} />, onSelect: () => setMoving({ kind: 'note', note }) },
    { label: 'Arkivér', icon: <Archive size={16} />, onSelect: () => void action(setNoteArchived, 'Note arkiveret')(note.id, true) },
    'divider',
    { label: 'Slet note…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void askDeleteNote(note) },
  ];

  const fileMenu = (file: AttachmentRow): MenuItem[] => [
    { label: 'Flyt…', icon: <FolderInput size={16} />, onSelect: () => setMoving({ kind: 'file', file }) },
    { label: 'Slet fil…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void askDeleteFile(file) },
  ];

  const dropFromSystem = {
    onDragOver: (event: DragEvent) => {
      if (carriesFiles(event)) event.preventDefault();
    },
    onDrop: (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      // Dropped folders go through the folder import, into this subject.
      if (event.dataTransfer.items && dropHoldsFolder(event.dataTransfer.items)) {
        const entries = dropEntries(event.dataTransfer.items);
        void walkDropEntries(entries).then((walked) => setDroppedFolder(pickedSources(walked)), (error: unknown) => {
          console.error('Dropped folder not read', error);
          toast(FOLDER_UNREADABLE_MESSAGE, 'error');
        });
        return;
      }
      void addFiles([...event.dataTransfer.files]);
    },
  };

  // The same from the host: dropped folders (with any files beside them)
  // through the folder import, files alone into this place.
  takeHostDrop.current = ({ files, folders }) => {
    if (folders.length === 0) {
      void addFiles(files);
      return true;
    }
    void Promise.all(folders.map((folder) => listHostFolder(folder, MAX_ATTACHMENT_BYTES))).then(
      (listed) => setDroppedFolder([...listed.flat(), ...files.map((file) => hostFileSource(file.path, MAX_ATTACHMENT_BYTES))]),
      (error: unknown) => {
        console.error('Dropped folder not listed', error);
        toast(FOLDER_UNREADABLE_MESSAGE, 'error');
      },
    );
    return true;
  };

  return (
    <PageContainer wide>
      <div className="workspace-top">
        <Button
          variant="ghost"
          size="icon"
          aria-label="Tilbage"
          title="Tilbage"
          onClick={() => (folderId ? view(parentId) : navigate(yearRoute))}
        >
          <ArrowLeft size={18} aria-hidden />
        </Button>
        <Breadcrumbs items={[{ label: place, to: yearRoute }, { label: subject.name }]} />
      </div>

      <header className="workspace-header">
        <SubjectBadge icon={subject.icon} color={subject.color} size="lg" />
        <div className="workspace-heading">
          <h1 className="page-title">{subject.name}</h1>
          <p className="page-subtitle">
            {subject.archived_at ? 'Arkiveret fag · ' : ''}
            {place}
          </p>
        </div>
        <div className="workspace-actions">
          {NOTE_KIND_LIST.map((kind, index) => {
            const Icon = index === 0 ? FilePlus : NOTE_KIND_ICONS[kind];
            return (
              <Button
                key={kind}
                variant={index === 0 ? 'primary' : 'secondary'}
                onClick={() => create?.newNote(subject.id, folderId, kind)}
              >
                <Icon size={16} aria-hidden />
                {index === 0 ? NOTE_KINDS[kind].newLabel : NOTE_KINDS[kind].label}
              </Button>
            );
          })}
          <Button onClick={() => void newFolder()}>
            <FolderPlus size={16} aria-hidden />
            Mappe
          </Button>
          <Button onClick={() => void chooseFiles()}>
            <Paperclip size={16} aria-hidden />
            Vedhæft filer
          </Button>
          <ConvertFilesButton files={files} />
          <input
            ref={fileInput}
            type="file"
            multiple
            hidden
            data-testid="workspace-file-input"
            onChange={(event) => {
              const chosen = [...(event.target.files ?? [])];
              event.target.value = '';
              void addFiles(chosen);
            }}
          />
          <Menu
            items={subjectMenuItems(subject, {
              confirm,
              action,
              onEdit: () => setEditing(true),
              afterDelete: () => navigate('/subjects'),
            })}
            trigger={(props) => (
              <Button variant="ghost" size="icon" aria-label="Flere handlinger" title="Flere handlinger" {...props}>
                <MoreHorizontal size={18} aria-hidden />
              </Button>
            )}
          />
        </div>
      </header>

      <nav className="workspace-path" aria-label="Sti">
        <PathCrumb
          label="Alle filer"
          current={path.length === 0}
          highlighted={highlight === 'crumb:root'}
          onClick={() => view(null)}
          drop={dropTarget('crumb:root', null)}
        />
        {path.map((folder, index) => (
          <span key={folder.id} className="workspace-path-step">
            <span aria-hidden className="workspace-path-separator">/</span>
            <PathCrumb
              label={folder.name}
              current={index === path.length - 1}
              highlighted={highlight === `crumb:${folder.id}`}
              onClick={() => view(folder.id)}
              drop={dropTarget(`crumb:${folder.id}`, folder.id)}
            />
          </span>
        ))}
      </nav>

      <Card ref={hostDrop} className="workspace-card" data-testid="workspace-card" {...dropFromSystem}>
        {folderId && (
          <button
            type="button"
            className={classNames('list-row', 'workspace-up', highlight === 'up' && 'is-drop-target')}
            onClick={() => view(parentId)}
            {...dropTarget('up', parentId)}
          >
            <CornerLeftUp size={16} aria-hidden /> Op til {parentName}
          </button>
        )}
        {empty ? (
          <EmptyState
            compact
            mascot={false}
            title={folderId ? 'Mappen er tom' : 'Her er tomt — endnu'}
            body="Opret en note eller en mappe, eller træk papirer fra undervisningen hertil. Alt gemmes lokalt, så du har det til eksamen."
            actions={
              <>
                <Button variant="primary" onClick={() => create?.newNote(subject.id, folderId)}>
                  <FilePlus size={16} aria-hidden />
                  Ny note
                </Button>
                <Button onClick={() => void newFolder()}>
                  <FolderPlus size={16} aria-hidden />
                  Ny mappe
                </Button>
              </>
            }
          />
        ) : (
          <>
            {subfolders.length > 0 && (
              <div className="folder-tiles">
                {subfolders.map((folder) => (
                  <div
                    key={folder.id}
                    className={classNames('folder-tile', highlight === `tile:${folder.id}` && 'is-drop-target')}
                    data-testid="folder-tile"
                    draggable
                    onDragStart={(event) => {
                      event.dataTransfer.setData(FOLDER_TYPE, folder.id);
                      event.dataTransfer.effectAllowed = 'move';
                    }}
                    onDoubleClick={() => view(folder.id)}
                    {...dropTarget(`tile:${folder.id}`, folder.id)}
                  >
                    <Folder size={22} aria-hidden className="folder-tile-icon" fill="currentColor" />
                    <button type="button" className="folder-tile-name" onClick={() => view(folder.id)}>
                      {folder.name}
                    </button>
                    {childCount(folder) > 0 && (
                      <span className="folder-tile-count">{plural(childCount(folder), 'undermappe', 'undermapper')}</span>
                    )}
                    <RowMenu label="Handlinger for mappe" items={folderMenu(folder)} />
                  </div>
                ))}
              </div>
            )}
            {notes.map((note) => (
              <DraggableRow key={note.id} type={NOTE_TYPE} id={note.id} menu={<RowMenu label="Handlinger for note" items={noteMenu(note)} />}>
                <button type="button" className="list-row-main workspace-row-main" onClick={() => navigate(`/notes/${note.id}`)}>
                  <NoteKindTile kind={note.kind} color={subject.color} />
                  <span className="row-text">
                    <span className="row-title">{note.title}</span>
                    <span className="row-line">Redigeret {relativeTime(note.updated_at)}</span>
                  </span>
                </button>
              </DraggableRow>
            ))}
            {files.map((file) => {
              const Icon = fileIcon(file.mime);
              return (
                <DraggableRow key={file.id} type={FILE_TYPE} id={file.id} menu={<RowMenu label="Handlinger for fil" items={fileMenu(file)} />}>
                  <button type="button" className="list-row-main workspace-row-main" onClick={() => setViewing(file)}>
                    <span className="row-tile workspace-file-tile">
                      <Icon size={17} aria-hidden />
                    </span>
                    <span className="row-text">
                      <span className="row-title">{file.file_name}</span>
                      <span className="row-line">{formatBytes(file.size)}</span>
                    </span>
                  </button>
                </DraggableRow>
              );
            })}
          </>
        )}
      </Card>
      <p className="workspace-tip">Tip: træk noter, filer og mapper ind i en mappe eller op i stien for at flytte dem.</p>

      {!folderId && (
        <section className="workspace-assignments">
          <SectionHeader
            action={
              <span className="workspace-section-actions">
                <Button variant="ghost" size="sm" onClick={() => navigate(`/assignments?subject=${subject.id}`)}>
                  Åbn i Opgaver
                </Button>
                <Button variant="soft" size="sm" onClick={() => navigate(`/assignments/new?subject=${subject.id}`)}>
                  <PenLine size={14} aria-hidden />
                  Start opgave
                </Button>
              </span>
            }
          >
            Opgaver i {subject.name}
          </SectionHeader>
          <Card className="row-card">
            {assignments.length === 0 ? (
              <p className="row-card-note">Ingen opgaver i dette fag endnu.</p>
            ) : (
              assignments.map((assignment) => <AssignmentRow key={assignment.id} a={assignment} />)
            )}
          </Card>
        </section>
      )}

      {moving?.kind === 'note' && (
        <MoveDialog
          title="Flyt note"
          initialSubjectId={subject.id}
          initialFolderId={moving.note.folder_id}
          onClose={() => setMoving(null)}
          onMove={(subjectId, target) => action(moveNote, 'Note flyttet')(moving.note.id, subjectId, target)}
        />
      )}
      {moving?.kind === 'folder' && (
        <MoveDialog
          title="Flyt mappe"
          initialSubjectId={subject.id}
          initialFolderId={moving.folder.parent_id}
          lockSubject
          excludeFolderId={moving.folder.id}
          onClose={() => setMoving(null)}
          onMove={(_subjectId, target) => action(moveFolder, 'Mappe flyttet')(moving.folder.id, target)}
        />
      )}
      {moving?.kind === 'file' && (
        <MoveDialog
          title="Flyt fil"
          initialSubjectId={subject.id}
          initialFolderId={folderId}
          lockSubject
          onClose={() => setMoving(null)}
          onMove={(_subjectId, target) =>
            action(moveAttachment, 'Fil flyttet')(moving.file.id, target ? 'folder' : 'subject', target ?? subject.id)
          }
        />
      )}
      {viewing && <ViewerWithConversions attachment={viewing} onClose={() => setViewing(null)} />}
      {editing && <EditSubjectDialog subject={subject} onClose={() => setEditing(false)} />}
      {droppedFolder && <ImportDialog initial={droppedFolder} into={subject.name} onClose={() => setDroppedFolder(null)} />}
    </PageContainer>
  );
}

function PathCrumb({
  label, current, highlighted, onClick, drop,
}: {
  label: string;
  current: boolean;
  highlighted: boolean;
  onClick: () => void;
  drop: Record<string, (event: DragEvent) => void>;
}) {
  return (
    <button
      type="button"
      className={classNames('workspace-crumb', current && 'is-current', highlighted && 'is-drop-target')}
      onClick={onClick}
      {...drop}
    >
      {label}
    </button>
  );
}

function DraggableRow({ type, id, menu, children }: { type: string; id: string; menu: ReactNode; children: ReactNode }) {
  return (
    <div
      className="list-row workspace-row"
      draggable
      onDragStart={(event) => {
        event.dataTransfer.setData(type, id);
        event.dataTransfer.effectAllowed = 'move';
      }}
    >
      {children}
      {menu}
    </div>
  );
}

function RowMenu({ label, items }: { label: string; items: MenuItem[] }) {
  return (
    <Menu
      items={items}
      trigger={(props) => (
        <Button variant="ghost" size="icon" className="workspace-row-menu" aria-label={label} title={label} {...props}>
          <MoreHorizontal size={16} aria-hidden />
        </Button>
      )}
    />
  );
}

function NoteKindTile({ kind, color }: { kind: string; color: string }) {
  return (
    <span className={classNames('row-tile', tintClass(color), 'bg-tint', 'text-tint')}>
      <KindIcon kind={kind} />
    </span>
  );
}
