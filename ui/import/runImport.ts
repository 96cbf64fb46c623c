// Turns a plan into subjects, folders, notes and stored files of one school
// year, one file after another. Every file stands alone: one that cannot be
// brought in becomes a problem line and the run goes on. What a place held
// before the run decides what is skipped, so a second run over the same
// folder creates nothing. The page gets a turn between files, so the window
// never freezes while a long run goes on.

import { decodeTextFile } from '../attachments/extract/textFile';
import { normalizeText } from '../attachments/extract/normalizeText';
import { addAttachment, listAttachments, MAX_ATTACHMENT_BYTES, moveAttachment, TOO_LARGE_MESSAGE, type AttachmentOwnerType } from '../data/attachments';
import { CodedFailure, UserFacingError } from '../data/failures';
import { createFolder, listFolders } from '../data/folders';
import { createFilledNotes, listNotesInFolder } from '../data/notes';
import type { AttachmentRow } from '../data/orphanAttachments';
import { createSubject, listSubjectsForYear } from '../data/subjects';
import { docxToDocument } from '../editors/rich/wordImport';
import { serializeDocument, plainText, richSchema } from '../editors/rich/richDocument';
import { xlsxToSheets } from '../editors/xlsxToSheets';
import { SUBJECT_COLORS, SUBJECT_ICONS } from '../shell/kit/subjects';
import { extensionOf, withoutExtension } from './importFormats';
import type { ImportGroup, ImportPlan } from './importPlan';
import { compareNames, ImportFileTooLarge, type ImportEntry } from './importTree';
import {
  DOCUMENT_FAILED_PROBLEM,
  IMPORT_FAILED_PROBLEM,
  LINK_PROBLEM,
  LINK_SKIPPED_PROBLEM,
  SHEET_FAILED_PROBLEM,
  TOO_LARGE_PROBLEM,
  type ImportReport,
} from './importTexts';
import { guessSubjectIcon } from './subjectIcons';

export type ImportProgress = (done: number, total: number) => void;

const LINK_EXTENSIONS = new Set(['one', 'onetoc2', 'url', 'webloc', 'gdoc']);
const NOTE_EXTENSIONS = new Set(['docx', 'xlsx', 'txt', 'md']);

/** A rich text document of the text: a paragraph per line, an empty line an empty paragraph. */
export function textToDocument(text: string): { type: 'doc'; content: Array<Record<string, unknown>> } {
  return {
    type: 'doc',
    content: text.split('\n').map((line) => (line === '' ? { type: 'paragraph' } : { type: 'paragraph', content: [{ type: 'text', text: line }] })),
  };
}

/** The text of a plain text file, tidied as every extracted text is; Windows line ends become line feeds. */
function fileText(bytes: Uint8Array): string {
  return normalizeText(decodeTextFile(bytes).replace(/\r\n?/g, '\n'));
}

interface Place {
  ownerType: AttachmentOwnerType;
  ownerId: string;
  subjectId: string;
  folderId: string | null;
  /** What the place held before this run, in lower case. */
  noteTitles: string[];
  fileNames: Set<string>;
}

async function placeContents(subjectId: string, folderId: string | null): Promise<Pick<Place, 'noteTitles' | 'fileNames'>> {
  const [notes, files] = await Promise.all([
    listNotesInFolder(subjectId, folderId),
    folderId ? listAttachments('folder', folderId) : listAttachments('subject', subjectId),
  ]);
  return { noteTitles: notes.map((note) => note.title.toLowerCase()), fileNames: new Set(files.map((file) => file.file_name.toLowerCase())) };
}

/** The places of one subject, resolved once per folder path and made where missing. */
async function placesOf(subjectId: string) {
  const folders = await listFolders(subjectId);
  const children = (parentId: string | null) => folders.filter((folder) => folder.parent_id === parentId);
  const cache = new Map<string, Promise<Place>>();
  const resolve = (dirs: readonly string[]): Promise<Place> => {
    const key = dirs.join('/').toLowerCase();
    let place = cache.get(key);
    if (!place) {
      place = dirs.length === 0 ? top() : below(dirs);
      cache.set(key, place);
    }
    return place;
  };
  const top = async (): Promise<Place> => ({ ownerType: 'subject', ownerId: subjectId, subjectId, folderId: null, ...(await placeContents(subjectId, null)) });
  const below = async (dirs: readonly string[]): Promise<Place> => {
    const parent = await resolve(dirs.slice(0, -1));
    const name = dirs[dirs.length - 1];
    const existing = children(parent.folderId).find((folder) => folder.name.toLowerCase() === name.toLowerCase());
    if (existing) {
      return { ownerType: 'folder', ownerId: existing.id, subjectId, folderId: existing.id, ...(await placeContents(subjectId, existing.id)) };
    }
    const id = await createFolder(subjectId, parent.folderId, name);
    folders.push({ id, subject_id: subjectId, parent_id: parent.folderId, name, created_at: '', updated_at: '' });
    return { ownerType: 'folder', ownerId: id, subjectId, folderId: id, noteTitles: [], fileNames: new Set() };
  };
  return resolve;
}

async function subjectFor(yearId: string, group: ImportGroup): Promise<string> {
  const subjects = await listSubjectsForYear(yearId);
  const found = subjects.find((subject) => subject.name.toLowerCase() === group.name.toLowerCase());
  if (found) return found.id;
  const n = subjects.length;
  const icon = guessSubjectIcon(group.name) ?? SUBJECT_ICONS[n % SUBJECT_ICONS.length].key;
  return createSubject(yearId, group.name, SUBJECT_COLORS[n % SUBJECT_COLORS.length].key, icon);
}

function isAlreadyThere(place: Place, entry: ImportEntry, extension: string): boolean {
  if (place.fileNames.has(entry.name.toLowerCase())) return true;
  if (!NOTE_EXTENSIONS.has(extension)) return false;
  const title = withoutExtension(entry.name).toLowerCase();
  return place.noteTitles.some((existing) => existing === title || (extension === 'xlsx' && existing.startsWith(`${title} – `)));
}

function isTooLarge(error: unknown): boolean {
  if (error instanceof ImportFileTooLarge) return true;
  if (error instanceof UserFacingError && error.message === TOO_LARGE_MESSAGE) return true;
  return error instanceof CodedFailure && error.code === 'attachment-too-large';
}

async function readWithin(entry: ImportEntry): Promise<File> {
  const file = await entry.read();
  if (file.size > MAX_ATTACHMENT_BYTES) throw new ImportFileTooLarge(`${entry.name}: ${file.size} bytes`);
  return file;
}

// The page gets a turn once a slice of work has run this long, so clicks and
// paints are never held up for long; a turn after every file would cost the
// timer's few milliseconds a thousand times over when most files are skipped.
const SLICE_MS = 16;

function pageTurns(): () => Promise<void> {
  let since = performance.now();
  return async () => {
    if (performance.now() - since < SLICE_MS) return;
    await new Promise<void>((resolve) => setTimeout(resolve, 0));
    since = performance.now();
  };
}

export async function runImport(yearId: string, plan: ImportPlan, onProgress: ImportProgress): Promise<ImportReport> {
  const report: ImportReport = { documents: 0, sheets: 0, files: 0, skipped: 0, problems: [], subjectId: null };
  const total = plan.groups.reduce((sum, group) => sum + group.files.length, 0);
  let done = 0;
  const yieldToPage = pageTurns();
  for (const group of plan.groups) {
    const subjectId = await subjectFor(yearId, group);
    report.subjectId ??= subjectId;
    const placeAt = await placesOf(subjectId);
    const files = [...group.files].sort((a, b) => compareNames([...b.dirs, b.name].join('/'), [...a.dirs, a.name].join('/')));
    for (const entry of files) {
      onProgress(done, total);
      await yieldToPage();
      await importOne(entry, [group.name, ...entry.dirs, entry.name].join('/'), () => placeAt(entry.dirs), report);
      done += 1;
    }
  }
  onProgress(total, total);
  return report;
}

async function importOne(entry: ImportEntry, label: string, placeOf: () => Promise<Place>, report: ImportReport): Promise<void> {
  if (entry.link) return void report.problems.push(label + LINK_SKIPPED_PROBLEM);
  const extension = extensionOf(entry.name);
  if (LINK_EXTENSIONS.has(extension)) return void report.problems.push(label + LINK_PROBLEM);
  if (entry.size > MAX_ATTACHMENT_BYTES) return void report.problems.push(label + TOO_LARGE_PROBLEM);
  try {
    const place = await placeOf();
    if (isAlreadyThere(place, entry, extension)) {
      report.skipped += 1;
      return;
    }
    if (extension === 'txt' || extension === 'md') {
      const text = fileText(new Uint8Array(await (await readWithin(entry)).arrayBuffer()));
      const doc = richSchema().nodeFromJSON(textToDocument(text));
      await createFilledNotes({ subjectId: place.subjectId, folderId: place.folderId, assignmentId: null }, 'note', [{ title: withoutExtension(entry.name), contentJson: serializeDocument(doc), contentText: plainText(doc) }]);
      report.documents += 1;
      return;
    }
    const stored = entry.hostPath
      ? await addAttachment(place.ownerType, place.ownerId, { path: entry.hostPath, name: entry.name })
      : await addAttachment(place.ownerType, place.ownerId, await readWithin(entry));
    if (extension === 'xlsx') await convertSheets(stored, label, report);
    else if (extension === 'docx') await convertDocument(stored, label, report);
    else report.files += 1;
  } catch (error) {
    console.error('Import of a file failed', label, error);
    report.problems.push(label + (isTooLarge(error) ? TOO_LARGE_PROBLEM : IMPORT_FAILED_PROBLEM));
  }
}

async function convertSheets(stored: AttachmentRow, label: string, report: ImportReport): Promise<void> {
  let noteIds: string[];
  try {
    noteIds = (await xlsxToSheets(stored)).noteIds;
  } catch (error) {
    console.error('Workbook of an import not converted', label, error);
    report.files += 1;
    report.problems.push(label + SHEET_FAILED_PROBLEM);
    return;
  }
  await moveAttachment(stored.id, 'note', noteIds[0]);
  report.sheets += noteIds.length;
}

async function convertDocument(stored: AttachmentRow, label: string, report: ImportReport): Promise<void> {
  let noteId: string;
  try {
    noteId = await docxToDocument(stored);
  } catch (error) {
    console.error('Word file of an import not converted', label, error);
    report.files += 1;
    report.problems.push(label + DOCUMENT_FAILED_PROBLEM);
    return;
  }
  await moveAttachment(stored.id, 'note', noteId);
  report.documents += 1;
}
