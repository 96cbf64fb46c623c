// The page where a student writes an assignment: its own fields, its parts
// in tabs, its material and sources, and beside the text the notes related
// to what is being written. The assignment is read once; from then on the
// page owns its title, description and due date, and each part's editor owns
// that part's content.

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate, useParams, useSearchParams } from 'react-router-dom';
import {
  ArrowLeft, CheckCircle2, ChevronDown, ChevronRight, FilePlus, FolderInput, MoreHorizontal, PanelRightOpen, Plus, Trash2,
  Undo2,
} from 'lucide-react';
import {
  countAssignmentContents, createMainText, deleteAssignment, getAssignment, linkNoteToAssignment, listAssignmentItems,
  markAssignmentOpened, moveNoteIntoAssignment, updateAssignment, type AssignmentRow,
} from '../../data/assignments';
import { isContentOnly, subscribeChanges } from '../../data/changes';
import { kindInfo, NOTE_KIND_LIST, NOTE_KINDS, type NoteKind } from '../../data/noteKinds';
import { editorFor } from '../../editors/registry';
import { createNote } from '../../data/notes';
import { findRelated } from '../../data/search/search';
import { getSubject } from '../../data/subjects';
import { useLiveQuery } from '../../data/useLiveQuery';
import { AttachmentList } from '../../attachments/AttachmentList';
import { AssignmentCardTab } from '../../editors/deck/cards/AssignmentCardTab';
import type { ContentChange } from '../../editors/editorProps';
import { KindIcon } from '../../shell/kit/noteKindIcons';
import { combineSaveStatus, SaveStatus } from '../../editors/SaveStatus';
import { useAutosave, type AutosaveStatus } from '../../shell/autosave';
import { DateField } from '../../shell/DateField';
import { Button } from '../../shell/kit/Button';
import { useDialogs } from '../../shell/kit/dialogs';
import { classNames, dueLabel } from '../../shell/kit/format';
import { LoadError } from '../../shell/kit/LoadError';
import { Card, EmptyState, PageSpinner } from '../../shell/kit/page';
import { useAction } from '../../shell/kit/useAction';
import { Menu, type MenuItem } from '../../shell/Menu';
import { Breadcrumbs } from '../FolderPicker';
import { MaterialDialog, type MaterialMode } from './MaterialDialog';
import { MaterialTab } from './MaterialTab';
import { PartEditor } from './PartEditor';
import { readPanelOpen, RelatedPanel, storePanelOpen } from './RelatedPanel';
import { RelatedRequests } from './relatedRequests';
import { SourcesTab } from './SourcesTab';
import { conversionActions } from '../convertFiles';
import { assignmentSubtitle, useDownloadItems } from '../useNoteDownload';
import './assignments.css';

export const UNNAMED_ASSIGNMENT = 'Unavngivet opgave';
const FIELDS_DELAY_MS = 500;
const TITLE_MAX = 140;
const REFRESH_AFTER_CHANGE_MS = 1500;
const RELATED_LIMIT = 10;
const LIVE_TABLES = ['assignment', 'assignment_link', 'note', 'subject'];

export type AssignmentTab = 'text' | 'material' | 'sources' | 'cards';

/** The tab a query value names; anything else is the text tab. */
export function tabOf(value: string | null): AssignmentTab {
  return value === 'material' || value === 'sources' || value === 'cards' ? value : 'text';
}

/** Rows for the description: its line count plus one, from 2 to 8. */
export function descriptionRows(text: string): number {
  return Math.min(8, Math.max(2, text.split('\n').length + 1));
}

interface Fields {
  title: string;
  description: string;
  dueDate: string;
}

export default function AssignmentPage() {
  const { id = '' } = useParams();
  return <AssignmentLoader key={id} id={id} />;
}

function AssignmentLoader({ id }: { id: string }) {
  // Read once, not live: from then on the editor owns the fields.
  const { data: row, error, reload } = useLiveQuery(() => getAssignment(id), [id], { live: false });

  useEffect(() => {
    markAssignmentOpened(id).catch((error: unknown) => console.error(error));
  }, [id]);

  if (error) return <LoadError title="Opgaven kunne ikke indlæses" error={error} onRetry={reload} />;
  if (row === undefined) return <PageSpinner />;
  if (row === null) return <EmptyState title="Opgaven findes ikke" body="Den kan være slettet." mood="curious" />;
  return <AssignmentEditor first={row} />;
}

async function loadLive(id: string) {
  const [assignment, items] = await Promise.all([getAssignment(id), listAssignmentItems(id)]);
  const subject = assignment ? await getSubject(assignment.subject_id) : null;
  return { assignment, items, subject };
}

function AssignmentEditor({ first }: { first: AssignmentRow }) {
  const id = first.id;
  const navigate = useNavigate();
  const action = useAction();
  const { confirm } = useDialogs();
  const [params, setParams] = useSearchParams();
  const tab = tabOf(params.get('tab'));
  const itemParam = params.get('item');

  const [fields, setFields] = useState<Fields>({ title: first.title, description: first.description, dueDate: first.due_date ?? '' });
  const fieldsSave = useAutosave(
    (value: Fields) =>
      updateAssignment(id, { title: value.title.trim() || UNNAMED_ASSIGNMENT, description: value.description, due_date: value.dueDate || null }),
    FIELDS_DELAY_MS,
  );
  const fieldsRef = useRef(fields);
  const editFields = (patch: Partial<Fields>) => {
    const next = { ...fieldsRef.current, ...patch };
    fieldsRef.current = next;
    setFields(next);
    fieldsSave.schedule(next);
    askRelated();
  };

  const [descriptionOpen, setDescriptionOpen] = useState(true);
  const [partStatus, setPartStatusOnly] = useState<AutosaveStatus>('idle');
  const [partFailure, setPartFailure] = useState<string | null>(null);
  const setPartStatus = useCallback((status: AutosaveStatus, failure: string | null) => {
    setPartStatusOnly(status);
    setPartFailure(failure);
  }, []);
  const partFlush = useRef<(() => Promise<void>) | null>(null);
  const setPartFlush = useCallback((flush: (() => Promise<void>) | null) => {
    partFlush.current = flush;
  }, []);
  const [panelOpen, setPanelOpen] = useState(readPanelOpen);
  const [materialMode, setMaterialMode] = useState<MaterialMode | null>(null);

  const live = useLiveQuery(() => loadLive(id), [id], { tables: LIVE_TABLES });
  const liveData = live.data;
  const assignment = liveData?.assignment ?? null;
  const status = assignment?.status ?? first.status;
  const mainNoteId = liveData ? (assignment?.main_note_id ?? null) : first.main_note_id;
  const items = liveData?.items ?? [];
  const subject = liveData?.subject ?? null;
  const ownItems = items.filter((item) => !item.linked);
  const ownParts = ownItems.filter((item) => item.id !== mainNoteId);
  const linked = items.filter((item) => item.linked);
  const shownPart = ownParts.find((item) => item.id === itemParam) ?? null;
  const shownNoteId = liveData ? (shownPart?.id ?? mainNoteId) : null;
  const mainKind = ownItems.find((item) => item.id === mainNoteId)?.kind ?? 'document';
  const shownKind = shownPart?.kind ?? mainKind;
  const ownIds = new Set([...ownItems.map((item) => item.id), ...(mainNoteId ? [mainNoteId] : [])]);
  const ownIdsKey = [...ownIds].sort().join(',');
  const linkedIds = new Set(linked.map((item) => item.id));
  const materialCount = items.filter((item) => item.id !== mainNoteId).length;

  // The related search reads what is written only when it runs: a keystroke
  // restarts its wait and nothing else.
  const relatedInput = useRef<{ focusText: string; change: ContentChange | null }>({ focusText: '', change: null });
  const requests = useMemo(() => new RelatedRequests(findRelated), []);
  const subjectId = subject?.id ?? first.subject_id;
  const buildRequest = useCallback(
    () => ({
      excludeIds: new Set([id, ...ownIdsRef.current]),
      subjectId,
      focusText: relatedInput.current.focusText,
      title: fieldsRef.current.title,
      description: fieldsRef.current.description,
      fullText: relatedInput.current.change?.text ?? '',
      limit: RELATED_LIMIT,
    }),
    [id, subjectId],
  );
  const ownIdsRef = useRef(ownIds);
  ownIdsRef.current = ownIds;
  const askRelated = () => requests.request(buildRequest);
  const askRelatedRef = useRef(askRelated);
  askRelatedRef.current = askRelated;
  useEffect(() => () => requests.stop(), [requests]);
  // A new request when the search's frame changes: the first live data, the
  // subject, the own items, the part shown; typing asks on its own.
  const loaded = liveData !== undefined;
  useEffect(() => {
    if (loaded) askRelatedRef.current();
  }, [loaded, subjectId, ownIdsKey, shownNoteId]);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const stop = subscribeChanges((changes) => {
      if (isContentOnly(changes)) return;
      clearTimeout(timer);
      timer = setTimeout(() => askRelatedRef.current(), REFRESH_AFTER_CHANGE_MS);
    });
    return () => {
      stop();
      clearTimeout(timer);
    };
  }, []);

  const onPartChange = useCallback((change: ContentChange) => {
    relatedInput.current.change = change;
    askRelatedRef.current();
  }, []);
  const onCaretText = useCallback((text: string) => {
    if (text === relatedInput.current.focusText) return;
    relatedInput.current.focusText = text;
    askRelatedRef.current();
  }, []);

  const flushText = async () => {
    await partFlush.current?.();
  };
  const flushAll = () => Promise.all([flushText(), fieldsSave.flush()]);

  const showPart = async (partId: string | null) => {
    await flushText();
    relatedInput.current = { focusText: '', change: null };
    setParams(partId ? { item: partId } : {}, { replace: true });
  };
  const showTab = async (next: AssignmentTab) => {
    await flushText();
    setParams(next === 'text' ? {} : { tab: next }, { replace: true });
  };
  const openNote = async (noteId: string) => {
    await flushAll();
    navigate(`/notes/${noteId}`);
  };

  const createPart = action(async (kind: NoteKind) => {
    const noteId = await createNote(subjectId, null, kind, NOTE_KINDS[kind].defaultTitle, id);
    await showPart(noteId);
    return noteId;
  });
  const createPartQuietly = action((kind: NoteKind) => createNote(subjectId, null, kind, NOTE_KINDS[kind].defaultTitle, id));

  const setStatus = (next: 'active' | 'done') =>
    void action(updateAssignment, next === 'done' ? 'Markeret som afleveret' : 'Opgaven er aktiv igen')(id, { status: next });

  const askDelete = async () => {
    const counted = await action(countAssignmentContents)(id);
    if (!counted) return;
    const yes = await confirm({
      title: 'Slet opgave permanent?',
      confirmLabel: 'Slet permanent',
      danger: true,
      body: `“${fieldsRef.current.title.trim() || UNNAMED_ASSIGNMENT}”, din tekst og ${counted.others} ting, der er lavet i opgaven, slettes permanent. Tilknyttede noter fra dine fag bliver, hvor de er.`,
    });
    if (!yes) return;
    const deleted = await action(async () => {
      await flushAll();
      await deleteAssignment(id);
      return true;
    }, 'Opgave slettet')();
    if (deleted) navigate('/assignments');
  };

  const pickMaterial = async (noteId: string): Promise<boolean> => {
    if (materialMode === 'link') {
      const done = await action(async () => (await linkNoteToAssignment(id, noteId), true))();
      return done === true;
    }
    const moved = await action(async () => {
      await flushText();
      await moveNoteIntoAssignment(id, noteId);
      relatedInput.current = { focusText: '', change: null };
      setParams({ item: noteId }, { replace: true });
      return true;
    }, 'Flyttet ind i opgaven')();
    return moved === true;
  };

  const combined = combineSaveStatus(partStatus, fieldsSave.status);
  const textShown = tab === 'text' && shownNoteId !== null;
  const panelShown = textShown && panelOpen && subject !== null;
  const wide = tab === 'text' && editorFor(shownKind).frame === 'full';
  const due = status === 'active' ? dueLabel(fields.dueDate, { relative: true }) : null;

  // The text shown is the one downloaded, under the assignment's title.
  const downloadItems = useDownloadItems(
    textShown && shownKind ? shownKind : '',
    () => ({
      noteId: shownNoteId ?? '',
      title: fieldsRef.current.title.trim() || UNNAMED_ASSIGNMENT,
      subtitle: assignmentSubtitle(subject?.name, fieldsRef.current.dueDate),
    }),
    flushAll,
  );

  const addItems: MenuItem[] = [
    ...NOTE_KIND_LIST.map((kind) => ({
      label: NOTE_KINDS[kind].newLabel,
      icon: <KindIcon kind={kind} size={16} />,
      onSelect: () => void createPart(kind),
    })),
    'divider',
    { label: 'Flyt noget eksisterende hertil…', icon: <FolderInput size={16} />, onSelect: () => setMaterialMode('move') },
  ];

  const leftOut = new Set(items.map((item) => item.id));
  if (mainNoteId) leftOut.add(mainNoteId);
  // Moving offers the linked notes too: a linked note may become an own part.
  if (materialMode === 'move') for (const item of linked) leftOut.delete(item.id);

  const textTabName = kindInfo(mainKind).assignmentLabel ?? 'Tekst';

  return (
    <div className="assignment-page">
      <div className="assignment-scroll" id="assignment-scroll">
        <div className="assignment-topbar">
          <Button
            variant="ghost"
            size="icon"
            aria-label="Tilbage"
            title="Tilbage"
            onClick={async () => {
              await flushAll();
              navigate(-1);
            }}
          >
            <ArrowLeft size={18} aria-hidden />
          </Button>
          <div className="assignment-topbar-crumbs">
            {subject && (
              <Breadcrumbs
                items={[
                  { label: 'Opgaver', to: `/assignments?subject=${subject.id}` },
                  { label: `${subject.name} · ${subject.school_year_name}`, to: `/subjects/${subject.id}` },
                ]}
              />
            )}
          </div>
          <SaveStatus status={combined} failure={partFailure ?? fieldsSave.failure} />
          {status === 'done' ? (
            <Button size="sm" variant="secondary" icon={<Undo2 size={14} aria-hidden />} onClick={() => setStatus('active')}>
              Genåbn
            </Button>
          ) : (
            <Button size="sm" variant="soft" icon={<CheckCircle2 size={14} aria-hidden />} onClick={() => setStatus('done')}>
              Afleveret
            </Button>
          )}
          <Menu
            items={[
              ...(downloadItems.length ? [...downloadItems, 'divider' as const] : []),
              { label: 'Slet opgave…', icon: <Trash2 size={16} />, danger: true, onSelect: () => void askDelete() },
            ]}
            trigger={(props) => (
              <Button variant="ghost" size="icon" aria-label="Flere handlinger" title="Flere handlinger" {...props}>
                <MoreHorizontal size={18} aria-hidden />
              </Button>
            )}
          />
          {textShown && !panelOpen && (
            <Button
              size="sm"
              variant="secondary"
              icon={<PanelRightOpen size={14} aria-hidden />}
              onClick={() => (setPanelOpen(true), storePanelOpen(true))}
            >
              Relevante noter
            </Button>
          )}
        </div>

        <Card className={classNames('assignment-card', wide && 'is-wide')}>
          <div className="assignment-line">
            <span className="assignment-eyebrow">Opgave</span>
            {status === 'done' && <span className="badge-mint">Afleveret</span>}
            <span className="assignment-line-right">
              Afleveres
              <DateField compact label="Afleveringsdato" value={fields.dueDate} onChange={(iso) => editFields({ dueDate: iso })} />
              {due && <span className={`due-pill due-${due.tone === 'late' ? 'late' : 'soon'}`}>{due.text}</span>}
            </span>
          </div>
          <input
            className="assignment-title-input"
            value={fields.title}
            maxLength={TITLE_MAX}
            placeholder="Opgavens titel"
            aria-label="Titel"
            onChange={(event) => editFields({ title: event.target.value })}
          />
          <div className="assignment-description">
            <button
              type="button"
              className="assignment-description-toggle"
              aria-expanded={descriptionOpen}
              onClick={() => setDescriptionOpen((open) => !open)}
            >
              {descriptionOpen ? <ChevronDown size={14} aria-hidden /> : <ChevronRight size={14} aria-hidden />}
              Opgavebeskrivelse
            </button>
            {descriptionOpen && (
              <textarea
                className="assignment-description-input"
                value={fields.description}
                rows={descriptionRows(fields.description)}
                placeholder="Hvad går opgaven ud på?"
                aria-label="Opgavebeskrivelse"
                onChange={(event) => editFields({ description: event.target.value })}
              />
            )}
          </div>
          <AttachmentList
            ownerType="assignment"
            ownerId={id}
            hint="Har du fået papirer af din lærer? Træk dem hertil, så følger de opgaven."
            viewerActions={conversionActions}
          />

          <div className="assignment-tabs" role="tablist" aria-label="Opgavens dele">
            <button
              type="button"
              role="tab"
              className="assignment-tab"
              aria-selected={tab === 'text' && !shownPart}
              onClick={() => void showPart(null)}
            >
              <KindIcon kind={mainKind} size={15} />
              {textTabName}
            </button>
            {ownParts.map((part) => (
              <button
                key={part.id}
                type="button"
                role="tab"
                className="assignment-tab"
                aria-selected={tab === 'text' && shownPart?.id === part.id}
                title={part.title}
                onClick={() => void showPart(part.id)}
              >
                <KindIcon kind={part.kind} size={15} />
                <span className="assignment-tab-title">{part.title}</span>
              </button>
            ))}
            <Menu
              items={addItems}
              align="start"
              trigger={(props) => (
                <Button variant="ghost" size="sm" icon={<Plus size={14} aria-hidden />} {...props}>
                  Tilføj
                </Button>
              )}
            />
            <span className="assignment-tab-gap" />
            <button type="button" role="tab" className="assignment-tab" aria-selected={tab === 'material'} onClick={() => void showTab('material')}>
              Materiale
              {materialCount > 0 && <span className="assignment-tab-count">{materialCount}</span>}
            </button>
            <button type="button" role="tab" className="assignment-tab" aria-selected={tab === 'sources'} onClick={() => void showTab('sources')}>
              Kilder
            </button>
            <button type="button" role="tab" className="assignment-tab" aria-selected={tab === 'cards'} onClick={() => void showTab('cards')}>
              Talekort
            </button>
          </div>

          {live.error && (
            <LoadError title="Opgavens dele kunne ikke indlæses" error={live.error} onRetry={live.reload} />
          )}
          {tab === 'text' &&
            (!liveData ? (
              !live.error && <PageSpinner />
            ) : shownNoteId ? (
              <PartEditor
                key={shownNoteId}
                noteId={shownNoteId}
                assignmentId={id}
                title={shownPart ? shownPart.title : fields.title}
                onFlush={setPartFlush}
                onStatus={setPartStatus}
                onChange={onPartChange}
                onCaretText={onCaretText}
                flushAll={flushAll}
              />
            ) : (
              <EmptyState
                compact
                mascot={false}
                title="Opgaven har ingen tekst"
                body="Teksten er slettet eller flyttet til et fag. Opret en ny, eller find den gamle via søgning."
                actions={
                  <Button variant="primary" icon={<FilePlus size={16} aria-hidden />} onClick={() => void action(createMainText)(id)}>
                    Opret tekst
                  </Button>
                }
              />
            ))}
          {tab === 'material' &&
            (subject ? (
              <MaterialTab
                assignmentId={id}
                subjectColor={subject.color}
                ownParts={ownParts}
                linked={linked}
                onCreatePart={(kind) => createPartQuietly(kind)}
                onOpenNote={(noteId) => void openNote(noteId)}
                onLink={() => setMaterialMode('link')}
              />
            ) : (
              !live.error && <PageSpinner />
            ))}
          {tab === 'sources' && <SourcesTab assignmentId={id} />}
          {tab === 'cards' &&
            (liveData ? (
              <AssignmentCardTab
                assignmentId={id}
                title={fields.title.trim() || UNNAMED_ASSIGNMENT}
                items={items}
                mainNoteId={mainNoteId}
                beforeLeave={flushAll}
              />
            ) : (
              !live.error && <PageSpinner />
            ))}
        </Card>
      </div>

      {panelShown && (
        <RelatedPanel
          requests={requests}
          assignmentId={id}
          linkedIds={linkedIds}
          onClose={() => (setPanelOpen(false), storePanelOpen(false))}
          onOpenNote={(noteId) => void openNote(noteId)}
        />
      )}

      {materialMode && (
        <MaterialDialog
          mode={materialMode}
          subjectId={subjectId}
          leftOut={leftOut}
          onPick={pickMaterial}
          onClose={() => setMaterialMode(null)}
        />
      )}
    </div>
  );
}
