// The page of one note of any kind: a top bar with its place, save status and
// actions, then its title, tags, the kind's editor behind the content guard,
// and the notes and assignments it is connected with. The note is read once;
// from then on the page owns the title and the editor owns the content.

import { useEffect, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import {
  Archive, ArchiveRestore, ArrowLeft, CornerUpLeft, FolderInput, MoreHorizontal, PenLine, SquareCheck, Trash2,
} from 'lucide-react';
import { makeAssignmentFromNote } from '../data/assignments';
import { AttachmentList } from '../attachments/AttachmentList';
import { addAttachment, type PickedFile } from '../data/attachments';
import { listBacklinks, listNoteAssignments } from '../data/noteLinks';
import { deleteNote, getNote, markNoteOpened, moveNote, renameNote, saveNoteContent, setNoteArchived, type NoteRow } from '../data/notes';
import { cutText } from '../data/textCut';
import { useLiveQuery } from '../data/useLiveQuery';
import { ContentGuard } from '../editors/ContentGuard';
import type { ContentChange } from '../editors/editorProps';
import { editorFor, EditorSuspense } from '../editors/registry';
import { KindIcon } from '../shell/kit/noteKindIcons';
import { combineSaveStatus, SaveStatus } from '../editors/SaveStatus';
import { TagEditor } from '../editors/TagEditor';
import { useAutosave } from '../shell/autosave';
import { Button } from '../shell/kit/Button';
import { useDialogs } from '../shell/kit/dialogs';
import { classNames, relativeTime } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { EmptyState, PageSpinner } from '../shell/kit/page';
import { useAction } from '../shell/kit/useAction';
import { Menu, type MenuItem } from '../shell/Menu';
import { conversionActions } from './convertFiles';
import { Breadcrumbs, MoveDialog } from './FolderPicker';
import { afterDeleteRoute, loadNotePlace, notePlaceCrumbs, type NotePlace } from './notePlace';
import { NoteTerms } from './terms/NoteTerms';
import { noteSubtitle, useDownloadItems } from './useNoteDownload';
import './noteEditor.css';

const TITLE_MAX = 140;
const TITLE_SAVE_DELAY_MS = 500;

export default function NoteEditorPage() {
  const { id = '' } = useParams();
  // A new id is another note: everything is built anew.
  return <NoteLoader key={id} id={id} />;
}

function NoteLoader({ id }: { id: string }) {
  // Read once, not live: from then on the page owns the title and the editor the content.
  const { data: note, error, reload } = useLiveQuery(() => getNote(id), [id], { live: false });

  useEffect(() => {
    markNoteOpened(id).catch((error: unknown) => console.error(error));
  }, [id]);

  if (error) return <LoadError title="Noten kunne ikke indlæses" error={error} onRetry={reload} />;
  if (note === undefined) return <PageSpinner />;
  if (note === null) return <EmptyState title="Noten findes ikke" body="Den kan være slettet." mood="curious" />;
  return <NoteEditor note={note} />;
}

function NoteEditor({ note }: { note: NoteRow }) {
  const navigate = useNavigate();
  const action = useAction();
  const { confirm } = useDialogs();
  const [title, setTitle] = useState(note.title);
  const [moving, setMoving] = useState(false);
  const titleSave = useAutosave((value: string) => renameNote(note.id, value), TITLE_SAVE_DELAY_MS);
  const contentSave = useAutosave((change: ContentChange) => saveNoteContent(note.id, change.json, change.text));
  const { data: place, error: placeError, reload: reloadPlace } = useLiveQuery<NotePlace | null>(
    () => loadNotePlace(note.id),
    [note.id],
  );

  const live = place?.note ?? note;
  const entry = editorFor(note.kind);
  const archived = Boolean(live.archived_at);
  const inAssignment = Boolean(live.assignment_id);
  const status = combineSaveStatus(titleSave.status, contentSave.status);

  const flushBoth = () => Promise.all([titleSave.flush(), contentSave.flush()]);
  // A picture that cannot be stored says why (too large, a format this
  // window cannot read); the editor then leaves it out.
  const uploadImage = async (file: PickedFile) => {
    const row = await action(addAttachment)('note', note.id, file);
    if (!row) throw new Error(`not stored: ${file.name}`);
    return row.id;
  };

  const makeAssignment = action(async () => {
    await flushBoth();
    const assignmentId = await makeAssignmentFromNote(note.id);
    navigate(`/assignments/${assignmentId}`);
  }, 'Nu er det en opgave');

  const askAndDelete = async () => {
    const yes = await confirm({
      title: 'Slet note permanent?',
      danger: true,
      confirmLabel: 'Slet permanent',
      body: (
        <>
          “{title}” og dens vedhæftede filer slettes permanent. Vil du hellere gemme den væk, så brug <strong>Arkivér</strong>.
        </>
      ),
    });
    if (!yes) return;
    const deleted = await action(async () => {
      await contentSave.flush();
      await deleteNote(note.id);
      return true;
    }, 'Note slettet')();
    if (deleted) navigate(afterDeleteRoute(live), { replace: true });
  };

  const downloadItems = useDownloadItems(
    note.kind,
    () => ({ noteId: note.id, title, subtitle: noteSubtitle(place?.subject?.name) }),
    flushBoth,
  );
  const menuItems: MenuItem[] = [];
  if (downloadItems.length) menuItems.push(...downloadItems, 'divider');
  if (place && !inAssignment && !archived) {
    menuItems.push({ label: 'Gør til opgave', icon: <PenLine size={16} />, onSelect: () => void makeAssignment() });
  }
  menuItems.push({
    label: inAssignment ? 'Flyt ud i et fag…' : 'Flyt til mappe…',
    icon: <FolderInput size={16} />,
    onSelect: () => setMoving(true),
  });
  menuItems.push(
    archived
      ? {
          label: 'Gendan fra arkiv',
          icon: <ArchiveRestore size={16} />,
          onSelect: () => void action(setNoteArchived, 'Note gendannet')(note.id, false),
        }
      : {
          label: 'Arkivér',
          icon: <Archive size={16} />,
          onSelect: () => void action(setNoteArchived, 'Note arkiveret — du finder den i Arkiv')(note.id, true),
        },
  );
  menuItems.push('divider', { label: 'Slet note', icon: <Trash2 size={16} />, danger: true, onSelect: () => void askAndDelete() });

  const focusText = () => document.querySelector<HTMLElement>('.ProseMirror')?.focus();

  return (
    <div className="note-page">
      <div className="note-topbar">
        <Button variant="ghost" size="icon" aria-label="Tilbage" title="Tilbage" onClick={() => navigate(-1)}>
          <ArrowLeft size={18} aria-hidden />
        </Button>
        <div className="note-topbar-crumbs">
          {placeError && !place ? (
            <LoadError compact title="Notens placering kunne ikke indlæses" error={placeError} onRetry={reloadPlace} />
          ) : (
            place && <Breadcrumbs items={notePlaceCrumbs(place)} />
          )}
        </div>
        <SaveStatus status={status} failure={contentSave.failure ?? titleSave.failure} />
        <Menu
          items={menuItems}
          trigger={(props) => (
            <Button variant="ghost" size="icon" aria-label="Flere handlinger" title="Flere handlinger" {...props}>
              <MoreHorizontal size={18} aria-hidden />
            </Button>
          )}
        />
      </div>

      {archived && (
        <div className="note-archived-banner" role="note">
          Denne note er arkiveret. Den kan stadig læses, redigeres og findes via søgning.
        </div>
      )}

      <div className={classNames('note-column', `note-frame-${entry.frame}`)}>
        <div className="note-kind-line">
          <KindIcon kind={note.kind} size={14} />
          {entry.label} · oprettet {relativeTime(note.created_at)}
        </div>
        <input
          className="note-title-input"
          value={title}
          placeholder="Titel"
          aria-label="Titel"
          onChange={(event) => {
            const value = cutText(event.target.value, TITLE_MAX);
            setTitle(value);
            titleSave.schedule(value);
          }}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            focusText();
          }}
        />
        <TagEditor noteId={note.id} />
        <AttachmentList
          ownerType="note"
          ownerId={note.id}
          hint="Gem papirer fra timen her: PDF, billeder, Word, PowerPoint …"
          viewerActions={conversionActions}
        />
        <div className="note-editor-area">
          <EditorSuspense>
            <ContentGuard check={entry.checkContent} json={note.content_json}>
              <entry.Editor
                itemId={note.id}
                title={title}
                assignmentId={live.assignment_id ?? note.assignment_id}
                initialJson={note.content_json}
                onChange={contentSave.schedule}
                onUploadImage={uploadImage}
              />
            </ContentGuard>
          </EditorSuspense>
        </div>
        <hr className="note-divider" />
        <Connections noteId={note.id} />
      </div>

      {moving && (
        <MoveDialog
          title="Flyt note"
          initialSubjectId={live.subject_id}
          initialFolderId={live.folder_id}
          onClose={() => setMoving(false)}
          onMove={(subjectId, folderId) => action(moveNote, 'Note flyttet')(note.id, subjectId, folderId)}
        />
      )}
    </div>
  );
}

const CONNECTION_TABLES = ['note', 'assignment', 'assignment_link', 'term', 'term_note', 'note.content'];

function Connections({ noteId }: { noteId: string }) {
  const navigate = useNavigate();
  const { data, error, reload } = useLiveQuery(
    async () => {
      const [backlinks, assignments] = await Promise.all([listBacklinks(noteId), listNoteAssignments(noteId)]);
      return { backlinks, assignments };
    },
    [noteId],
    { tables: CONNECTION_TABLES },
  );
  if (error && !data) {
    return (
      <section className="note-connections">
        <LoadError compact title="Notens forbindelser kunne ikke indlæses" error={error} onRetry={reload} />
      </section>
    );
  }
  if (!data) return null;
  return (
    <section className="note-connections" aria-labelledby="note-connections-title">
      <h2 id="note-connections-title" className="note-connections-title">
        Forbindelser
      </h2>
      <div className="connection-group">
        <div className="connection-label">
          <CornerUpLeft size={14} aria-hidden />
          Henvisninger hertil
        </div>
        {data.backlinks.length === 0 ? (
          <p className="connection-empty">Ingen andre noter linker hertil. Skriv [[ i en anden note for at linke.</p>
        ) : (
          <div className="connection-chips">
            {data.backlinks.map((row) => (
              <button key={row.id} type="button" className="connection-chip" onClick={() => navigate(`/notes/${row.id}`)}>
                <KindIcon kind={row.kind} size={14} />
                {row.title}
              </button>
            ))}
          </div>
        )}
      </div>
      {data.assignments.length > 0 && (
        <div className="connection-group">
          <div className="connection-label">
            <SquareCheck size={14} aria-hidden />
            Bruges i opgaver
          </div>
          <div className="connection-chips">
            {data.assignments.map((row) => (
              <button key={row.id} type="button" className="connection-chip" onClick={() => navigate(`/assignments/${row.id}`)}>
                {row.title}
              </button>
            ))}
          </div>
        </div>
      )}
      <NoteTerms noteId={noteId} />
    </section>
  );
}
