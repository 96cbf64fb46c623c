// Where a note lives, read together for the note page's crumbs and moves:
// the note, its subject with year and education, its folder chain and the
// assignment that owns it. A note that is gone has no place.

import { getAssignment, type AssignmentRow } from '../data/assignments';
import { folderPath, type FolderRow } from '../data/folders';
import { getNote, type NoteRow } from '../data/notes';
import { getSubject, type SubjectRow } from '../data/subjects';
import type { Crumb } from './FolderPicker';

export interface NotePlace {
  note: NoteRow;
  subject: SubjectRow | null;
  folders: FolderRow[];
  assignment: AssignmentRow | null;
}

export async function loadNotePlace(noteId: string): Promise<NotePlace | null> {
  const note = await getNote(noteId);
  if (!note) return null;
  const [subject, folders, assignment] = await Promise.all([
    getSubject(note.subject_id),
    folderPath(note.folder_id),
    note.assignment_id ? getAssignment(note.assignment_id) : Promise.resolve(null),
  ]);
  return { note, subject, folders, assignment };
}

/** The crumbs: the assignment's for a note inside one, else year, subject and folders. */
export function notePlaceCrumbs({ note, subject, folders, assignment }: NotePlace): Crumb[] {
  if (assignment) {
    const tab = assignment.main_note_id === note.id ? '' : '?tab=material';
    return [
      { label: 'Opgaver', to: `/assignments?subject=${assignment.subject_id}` },
      { label: assignment.title, to: `/assignments/${assignment.id}${tab}` },
    ];
  }
  if (!subject) return [];
  return [
    { label: `${subject.education_name} · ${subject.school_year_name}`, to: `/subjects?year=${subject.school_year_id}` },
    { label: subject.name, to: `/subjects/${subject.id}` },
    ...folders.map((folder) => ({ label: folder.name, to: `/subjects/${subject.id}?folder=${folder.id}` })),
  ];
}

/** Where the page goes after the note is deleted: its assignment, else its subject, else home. */
export function afterDeleteRoute(note: Pick<NoteRow, 'assignment_id' | 'subject_id'>): string {
  if (note.assignment_id) return `/assignments/${note.assignment_id}`;
  if (note.subject_id) return `/subjects/${note.subject_id}`;
  return '/';
}
