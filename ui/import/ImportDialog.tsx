// The folder import dialog: choose a folder or a zip file, see how it will
// land, run it with its progress, and read what came in and what did not.
// Opened from the subjects page and the onboarding guide without files, and
// from a subject's workspace with the folder dropped on it.
//
//   <ImportDialog onClose={close} />
//   <ImportDialog onClose={close} initial={droppedSources} into={subject.name} />

import { useMemo, useRef, useState, type ChangeEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { Archive, FolderOpen } from 'lucide-react';
import { MAX_ATTACHMENT_BYTES } from '../data/attachments';
import { UserFacingError } from '../data/failures';
import { choosesInHostDialog } from '../attachments/chooseFiles';
import { useLiveQuery } from '../data/useLiveQuery';
import { useActiveContext } from '../shell/ActiveContext';
import { APP_NAME } from '../shell/kit/brand';
import { Button } from '../shell/kit/Button';
import { Field, Select, TextInput } from '../shell/kit/inputs';
import { Modal } from '../shell/kit/Modal';
import { errorText } from '../shell/kit/errorText';
import { useToast } from '../shell/kit/toast';
import { fileZipSource, pickedFile, pickedSources, readZipFile, type PickedImportFile } from './importSources';
import { folderPathsOf, planIntoTarget, planSubjects, treeInto, type ImportMode, type ImportPlan, type ImportTarget } from './importPlan';
import { chooseHostFolder } from './hostFolder';
import { listImportTargets } from './importTargets';
import {
  FALLBACK_ROOT,
  FOLDER_UNREADABLE_MESSAGE,
  groupCountText,
  importButtonText,
  NO_FILES_MESSAGE,
  problemsHeading,
  progressText,
  resultText,
  RUN_STOPPED_MESSAGE,
  type ImportReport,
} from './importTexts';
import { buildImportTree, type ImportTree, type SourceFile } from './importTree';
import './import.css';

export interface ImportDialogProps {
  onClose: () => void;
  /** Files of a folder dropped on a subject, each with its path below the drop (the dropped folder's name first). */
  initial?: readonly SourceFile[];
  /** The name of the subject the files were dropped on: the dropped folder lands as a folder inside it. */
  into?: string;
}

type View =
  | { kind: 'start' }
  | { kind: 'preview'; tree: ImportTree }
  | { kind: 'running'; plan: ImportPlan; done: number; total: number }
  | { kind: 'result'; plan: ImportPlan; report: ImportReport };

const NEW_SUBJECT = 'new';
const AUTOMATIC = 'auto';
const NAME_MAX = 80;

const targetKey = (target: ImportTarget) => `${target.subjectId}/${target.folderId ?? ''}`;

export function ImportDialog({ onClose, initial, into }: ImportDialogProps) {
  const { education, year, loading } = useActiveContext();
  const toast = useToast();
  const navigate = useNavigate();
  const { data: targets } = useLiveQuery(() => (year ? listImportTargets(year.id) : Promise.resolve([])), [year?.id]);
  const [view, setView] = useState<View>(() => (initial ? loadSources(initial) ?? { kind: 'start' } : { kind: 'start' }));
  const [mode, setMode] = useState<ImportMode>('one');
  const [name, setName] = useState(() => (view.kind === 'preview' ? view.tree.rootName : ''));
  const [target, setTarget] = useState(into ? NEW_SUBJECT : AUTOMATIC);
  const running = useRef(false);
  const folderInput = useRef<HTMLInputElement>(null);
  const zipInput = useRef<HTMLInputElement>(null);

  function loadPicked(files: readonly PickedImportFile[]): View | null {
    return loadSources(pickedSources(files));
  }

  function loadSources(sources: readonly SourceFile[]): View | null {
    try {
      return shown(buildImportTree(sources, FALLBACK_ROOT));
    } catch (error) {
      failedToRead(error);
      return null;
    }
  }

  // The view of a loaded tree, or null (with the toast) when it holds nothing.
  function shown(loaded: ImportTree): View | null {
    if (loaded.entries.length === 0) {
      queueMicrotask(() => toast(NO_FILES_MESSAGE, 'error'));
      return null;
    }
    return { kind: 'preview', tree: into ? treeInto(loaded, into) : loaded };
  }

  function failedToRead(error: unknown) {
    console.error('Import choice not read', error);
    queueMicrotask(() => toast(error instanceof UserFacingError ? error.message : FOLDER_UNREADABLE_MESSAGE, 'error'));
  }

  function showTree(next: View | null) {
    if (!next || next.kind !== 'preview') return;
    setView(next);
    setMode('one');
    setName(next.tree.rootName);
    setTarget(into ? NEW_SUBJECT : AUTOMATIC);
  }

  const onFolderChosen = (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.target.files ?? [])];
    event.target.value = '';
    if (files.length > 0) showTree(loadPicked(files.map(pickedFile)));
  };

  // On the desktop the host's own folder dialog: the web view's chooser
  // gives no way to store a file without its bytes crossing the page.
  const chooseFolder = async () => {
    if (!choosesInHostDialog()) return folderInput.current?.click();
    try {
      const files = await chooseHostFolder(MAX_ATTACHMENT_BYTES);
      if (files) showTree(shown(buildImportTree(files, FALLBACK_ROOT)));
    } catch (error) {
      failedToRead(error);
    }
  };

  const onZipChosen = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    try {
      showTree(shown(await readZipFile(fileZipSource(file), file.name)));
    } catch (error) {
      failedToRead(error);
    }
  };

  const tree = view.kind === 'preview' ? view.tree : null;
  const automatic = useMemo(() => {
    if (!tree || !targets) return undefined;
    const root = tree.rootName.toLowerCase();
    return targets.find((t) => t.folders.length === 0 && t.subjectName.toLowerCase() === root);
  }, [tree, targets]);
  const chosenKey = target === AUTOMATIC ? (automatic ? targetKey(automatic) : NEW_SUBJECT) : target;
  const chosenTarget = mode === 'one' && !into ? targets?.find((t) => targetKey(t) === chosenKey) : undefined;
  const plan = useMemo<ImportPlan | null>(() => {
    if (!tree) return null;
    return chosenTarget ? planIntoTarget(tree, chosenTarget) : planSubjects(tree, mode, name);
  }, [tree, chosenTarget, mode, name]);

  const start = async () => {
    if (!plan || !year || running.current) return;
    running.current = true;
    const total = plan.groups.reduce((sum, group) => sum + group.files.length, 0);
    setView({ kind: 'running', plan, done: 0, total });
    try {
      // The run brings the Word, Excel and rich text code with it: loaded
      // when a run starts, so that opening the dialog (the guide does at
      // first start) stays light.
      const { runImport } = await import('./runImport');
      const report = await runImport(year.id, plan, (done, all) => setView({ kind: 'running', plan, done, total: all }));
      setView({ kind: 'result', plan, report });
    } catch (error) {
      console.error('Import stopped', error);
      toast(`${RUN_STOPPED_MESSAGE} ${errorText(error)}`, 'error');
      if (tree) setView({ kind: 'preview', tree });
    } finally {
      running.current = false;
    }
  };

  const seeNotes = () => {
    if (view.kind !== 'result') return;
    onClose();
    const { plan: done, report } = view;
    navigate(done.groups.length === 1 && report.subjectId ? `/subjects/${report.subjectId}` : '/subjects');
  };

  const description =
    education && year ? `Fra OneDrive, Google Drev eller din computer til ${education.name} · ${year.name}.` : undefined;
  const count = plan ? plan.groups.reduce((sum, group) => sum + group.files.length, 0) : 0;

  return (
    <Modal
      open
      width="lg"
      title="Importér dine noter"
      description={description}
      closeDisabled={view.kind === 'running'}
      onClose={() => {
        if (!running.current) onClose();
      }}
      footer={
        view.kind === 'preview' ? (
          <>
            <Button onClick={() => setView({ kind: 'start' })}>Vælg en anden</Button>
            <Button onClick={onClose}>Annullér</Button>
            <Button variant="primary" className="primary-action" onClick={() => void start()} disabled={count === 0}>
              {importButtonText(count)}
            </Button>
          </>
        ) : view.kind === 'running' ? (
          <>
            <Button disabled>Vælg en anden</Button>
            <Button disabled>Annullér</Button>
            <Button variant="primary" disabled>
              {importButtonText(view.total)}
            </Button>
          </>
        ) : view.kind === 'result' ? (
          <Button variant="primary" className="primary-action" onClick={seeNotes}>
            Se mine noter
          </Button>
        ) : undefined
      }
    >
      {!loading && !year ? (
        <p>Opret først en uddannelse og et skoleår – så har dine noter et sted at være.</p>
      ) : view.kind === 'start' ? (
        <div className="import-start">
          <ol className="import-steps">
            <li>
              Hent mappen ned på computeren. I OneDrive og Google Drev: højreklik på mappen, og vælg <strong>Download</strong>.
            </li>
            <li>Vælg her enten mappen eller den zip-fil, du fik.</li>
          </ol>
          <div className="import-choices">
            <Button variant="primary" icon={<FolderOpen size={16} aria-hidden />} disabled={!year} onClick={() => void chooseFolder()}>
              Vælg mappe
            </Button>
            <Button variant="soft" icon={<Archive size={16} aria-hidden />} disabled={!year} onClick={() => zipInput.current?.click()}>
              Vælg zip-fil
            </Button>
          </div>
          <p className="import-note">
            Word- og tekstfiler bliver til dokumenter, og Excel-filer bliver til ark, du kan arbejde videre i. PDF, PowerPoint og billeder lægges ind som filer. Dine originaler bliver ikke ændret.
          </p>
          <input
            ref={folderInput}
            type="file"
            multiple
            hidden
            data-testid="import-folder-input"
            {...{ webkitdirectory: '' }}
            onChange={onFolderChosen}
          />
          <input ref={zipInput} type="file" accept=".zip,application/zip" hidden data-testid="import-zip-input" onChange={(event) => void onZipChosen(event)} />
        </div>
      ) : view.kind === 'preview' && plan ? (
        <div className="import-preview">
          {!into && view.tree.entries.some((entry) => entry.dirs.length > 0) && (
            <div className="import-modes" role="radiogroup">
              <label className="import-mode">
                <input type="radio" name="import-mode" checked={mode === 'one'} onChange={() => setMode('one')} />
                Mappen er ét fag (fx “Dansk”)
              </label>
              <label className="import-mode">
                <input type="radio" name="import-mode" checked={mode === 'many'} onChange={() => setMode('many')} />
                Hver mappe inde i den er et fag (fx “Skole” med Dansk, Matematik …)
              </label>
            </div>
          )}
          {mode === 'one' && !into && targets && targets.length > 0 && (
            <Field label="Læg filerne i" hint="Vælg et fag eller en mappe, du allerede har, eller lav et nyt fag.">
              <Select value={chosenKey} onChange={(event) => setTarget(event.target.value)}>
                <option value={NEW_SUBJECT}>Nyt fag</option>
                {targets.map((t) => (
                  <option key={targetKey(t)} value={targetKey(t)}>
                    {t.label}
                  </option>
                ))}
              </Select>
            </Field>
          )}
          {mode === 'one' && !chosenTarget && (
            <Field label={into ? 'Fag' : 'Navn på det nye fag'}>
              <TextInput value={name} maxLength={NAME_MAX} onChange={(event) => setName(event.target.value)} />
            </Field>
          )}
          <ul className="import-plan">
            {plan.groups.map((group, at) => (
              <li key={`${at}:${group.name}`}>
                <strong>{group.name}</strong> · {groupCountText(group.files.length)}
                <ul className="import-plan-folders">
                  {folderPathsOf(group).map((path) => (
                    <li key={path}>{path}</li>
                  ))}
                </ul>
              </li>
            ))}
          </ul>
        </div>
      ) : view.kind === 'running' ? (
        <div className="import-progress" aria-live="polite">
          <div className="import-bar" role="progressbar" aria-valuemin={0} aria-valuemax={view.total} aria-valuenow={view.done}>
            <div className="import-bar-fill" style={{ width: `${view.total ? (100 * view.done) / view.total : 0}%` }} />
          </div>
          <span data-testid="import-progress-text">{progressText(view.done, view.total, APP_NAME)}</span>
        </div>
      ) : view.kind === 'result' ? (
        <div className="import-result">
          <p data-testid="import-result-text">{resultText(view.report)}</p>
          {view.report.problems.length > 0 && (
            <>
              <p className="import-problems-heading">{problemsHeading(view.report.problems.length)}</p>
              <ul className="import-problems" data-testid="import-problems">
                {view.report.problems.map((problem, at) => (
                  <li key={at}>{problem}</li>
                ))}
              </ul>
            </>
          )}
        </div>
      ) : null}
    </Modal>
  );
}
