// The place model: where a note or a stored file belongs, said as its
// subject, year and topic (an assignment's title or a top folder's name,
// else "Generelt"). The archive's file list and the glossary use it.

import { query } from './db';
import type { AttachmentRow } from './orphanAttachments';

export const GENERAL_TOPIC = 'Generelt';
/** A folder chain deeper than this is taken as broken (a cycle), and the walk ends. */
const FOLDER_WALK_LIMIT = 50;

export interface Place {
  subjectId: string;
  subjectName: string;
  subjectColor: string;
  yearName: string;
  topic: string;
  where: string;
}

interface PlaceSubject {
  id: string;
  name: string;
  color: string;
  year_name: string;
}

interface PlaceFolder {
  id: string;
  subject_id: string;
  parent_id: string | null;
  name: string;
}

interface PlaceAssignment {
  id: string;
  subject_id: string;
  title: string;
}

interface PlaceNote {
  subject_id: string;
  folder_id: string | null;
  assignment_id: string | null;
  title: string;
}

/** Subjects (archived too), folders and assignments, read at once, with the lookups over them. */
async function loadPlaces() {
  const [subjects, folders, assignments] = await Promise.all([
    query<PlaceSubject>('SELECT s.id, s.name, s.color, y.name AS year_name FROM subject s JOIN school_year y ON y.id = s.school_year_id'),
    query<PlaceFolder>('SELECT id, subject_id, parent_id, name FROM folder'),
    query<PlaceAssignment>('SELECT id, subject_id, title FROM assignment'),
  ]);
  const subjectById = new Map(subjects.map((row) => [row.id, row]));
  const folderById = new Map(folders.map((row) => [row.id, row]));
  const assignmentById = new Map(assignments.map((row) => [row.id, row]));

  const topFolderName = (folderId: string | null): string => {
    let folder = folderId ? folderById.get(folderId) : undefined;
    if (!folder) return '';
    for (let step = 0; step < FOLDER_WALK_LIMIT && folder.parent_id; step += 1) {
      const parent = folderById.get(folder.parent_id);
      if (!parent) break;
      folder = parent;
    }
    return folder.name;
  };

  const place = (subjectId: string, topic: string, where: string): Place | null => {
    const subject = subjectById.get(subjectId);
    if (!subject) return null;
    return {
      subjectId,
      subjectName: subject.name,
      subjectColor: subject.color,
      yearName: subject.year_name,
      topic: topic.trim() ? topic : GENERAL_TOPIC,
      where,
    };
  };

  /** A note's topic is its assignment's title, else its top folder's name. */
  const notePlace = (note: PlaceNote): Place | null => {
    const assignment = note.assignment_id ? assignmentById.get(note.assignment_id) : undefined;
    return place(note.subject_id, assignment ? assignment.title : topFolderName(note.folder_id), note.title);
  };

  return { folderById, assignmentById, topFolderName, place, notePlace };
}

export interface NoteWithPlace {
  id: string;
  subject_id: string;
  folder_id: string | null;
  assignment_id: string | null;
  title: string;
  kind: string;
  /** The lengths of the note's texts; the texts themselves are read by id (notes.ts), only where needed. */
  text_length: number;
  json_length: number;
  archived_at: string | null;
  updated_at: string;
  place: Place;
}

/** Every note (archived ones and assignment parts too) with its place; notes of a missing subject are left out. */
export async function listNotesWithPlace(): Promise<NoteWithPlace[]> {
  const [places, notes] = await Promise.all([
    loadPlaces(),
    query<Omit<NoteWithPlace, 'place'>>(
      `SELECT id, subject_id, folder_id, assignment_id, title, kind, length(content_text) AS text_length,
          length(content_json) AS json_length, archived_at, updated_at FROM note`,
    ),
  ]);
  const result: NoteWithPlace[] = [];
  for (const note of notes) {
    const place = places.notePlace(note);
    if (place) result.push({ ...note, place });
  }
  return result;
}

export interface FileWithPlace extends AttachmentRow {
  place: Place;
  /** Where "Gå til" leads: the owning note, else the assignment, else the subject. */
  noteId: string | null;
  assignmentId: string | null;
}

interface OwnerNote extends PlaceNote {
  id: string;
}

/** Every stored file, newest first, with its place by its owner; files of a missing owner or subject are left out. */
export async function listFilesWithPlace(): Promise<FileWithPlace[]> {
  const [places, files, notes] = await Promise.all([
    loadPlaces(),
    query<AttachmentRow>(
      'SELECT id, owner_type, owner_id, file_name, mime, size, storage_path, created_at FROM attachment ORDER BY created_at DESC',
    ),
    query<OwnerNote>(
      "SELECT id, subject_id, folder_id, assignment_id, title FROM note WHERE id IN (SELECT owner_id FROM attachment WHERE owner_type = 'note')",
    ),
  ]);
  const noteById = new Map(notes.map((row) => [row.id, row]));
  const result: FileWithPlace[] = [];
  for (const file of files) {
    let place: Place | null = null;
    let noteId: string | null = null;
    let assignmentId: string | null = null;
    if (file.owner_type === 'note') {
      const note = noteById.get(file.owner_id);
      if (!note) continue;
      place = places.notePlace(note);
      noteId = note.id;
      assignmentId = note.assignment_id;
    } else if (file.owner_type === 'assignment') {
      const assignment = places.assignmentById.get(file.owner_id);
      if (!assignment) continue;
      place = places.place(assignment.subject_id, assignment.title, assignment.title);
      assignmentId = assignment.id;
    } else if (file.owner_type === 'folder') {
      const folder = places.folderById.get(file.owner_id);
      if (!folder) continue;
      place = places.place(folder.subject_id, places.topFolderName(folder.id), folder.name);
    } else if (file.owner_type === 'subject') {
      place = places.place(file.owner_id, GENERAL_TOPIC, '');
    }
    if (place) result.push({ ...file, place, noteId, assignmentId });
  }
  return result;
}
