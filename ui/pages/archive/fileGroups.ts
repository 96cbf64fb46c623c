// The archive's files: their type by name and media type, and the filtered
// list grouped by subject and topic.

import { compareDanish } from '../../data/danishSort';
import { GENERAL_TOPIC, type FileWithPlace } from '../../data/places';

export type FileTypeId = 'all' | 'pdf' | 'image' | 'doc' | 'sheet' | 'slides' | 'other';

export const FILE_TYPE_LABELS: ReadonlyArray<{ id: FileTypeId; label: string }> = [
  { id: 'all', label: 'Alle typer' },
  { id: 'pdf', label: 'PDF' },
  { id: 'image', label: 'Billeder' },
  { id: 'doc', label: 'Word og tekst' },
  { id: 'sheet', label: 'Regneark' },
  { id: 'slides', label: 'Præsentationer' },
  { id: 'other', label: 'Andet' },
];

const DOC = new Set(['doc', 'docx', 'odt', 'rtf', 'txt', 'md', 'pages']);
const SHEET = new Set(['xls', 'xlsx', 'ods', 'csv', 'numbers']);
const SLIDES = new Set(['ppt', 'pptx', 'odp', 'key']);

const lower = (text: string) => text.toLocaleLowerCase('da');

/** The type of a file, first match wins; a name without a dot has no extension. */
export function fileType(fileName: string, mime: string): Exclude<FileTypeId, 'all'> {
  const dot = fileName.lastIndexOf('.');
  const extension = dot < 0 ? '' : lower(fileName.slice(dot + 1));
  if (mime === 'application/pdf' || extension === 'pdf') return 'pdf';
  if (mime.startsWith('image/')) return 'image';
  if (DOC.has(extension)) return 'doc';
  if (SHEET.has(extension)) return 'sheet';
  if (SLIDES.has(extension)) return 'slides';
  return 'other';
}

export interface FileFilter {
  search: string;
  /** "all" or a subject id. */
  subjectId: string;
  type: FileTypeId;
}

export interface FileTopicGroup {
  topic: string;
  files: FileWithPlace[];
}

export interface FileSubjectGroup {
  subjectId: string;
  label: string;
  color: string;
  topics: FileTopicGroup[];
}

export const subjectLabel = (file: FileWithPlace) => `${file.place.subjectName} · ${file.place.yearName}`;

/**
 * The files that pass the filter, by subject and topic (newest first inside
 * a topic). `texts` holds each file's extracted text, already lower-cased.
 */
export function groupFiles(
  files: readonly FileWithPlace[],
  texts: ReadonlyMap<string, string>,
  { search, subjectId, type }: FileFilter,
): FileSubjectGroup[] {
  const needle = lower(search.trim());
  const passing = files.filter((file) => {
    if (subjectId !== 'all' && file.place.subjectId !== subjectId) return false;
    if (type !== 'all' && fileType(file.file_name, file.mime) !== type) return false;
    if (!needle) return true;
    return lower(`${file.file_name} ${file.place.topic} ${file.place.where}`).includes(needle) || (texts.get(file.id) ?? '').includes(needle);
  });
  const subjects = new Map<string, FileSubjectGroup>();
  for (const file of passing) {
    let subject = subjects.get(file.place.subjectId);
    if (!subject) {
      subject = { subjectId: file.place.subjectId, label: subjectLabel(file), color: file.place.subjectColor, topics: [] };
      subjects.set(file.place.subjectId, subject);
    }
    let topic = subject.topics.find((group) => group.topic === file.place.topic);
    if (!topic) subject.topics.push((topic = { topic: file.place.topic, files: [] }));
    topic.files.push(file);
  }
  const groups = [...subjects.values()].sort((a, b) => compareDanish(a.label, b.label));
  for (const subject of groups) {
    subject.topics.sort((a, b) => Number(a.topic === GENERAL_TOPIC) - Number(b.topic === GENERAL_TOPIC) || compareDanish(a.topic, b.topic));
  }
  return groups;
}
