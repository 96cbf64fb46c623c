// What the archive's "Gemt væk" tab lists: archived educations with their
// years, finished years of educations still in use, archived subjects and
// archived notes.

import { listEducations, type EducationRow } from '../../data/educations';
import { listArchivedNotes, type NoteListRow } from '../../data/notes';
import { listArchivedSubjects, type SubjectRowWithCounts } from '../../data/subjects';
import { listYears, type YearRow } from '../../data/years';

export interface StoredEducation {
  education: EducationRow;
  years: YearRow[];
}

export interface StoredData {
  educations: StoredEducation[];
  years: YearRow[];
  subjects: SubjectRowWithCounts[];
  notes: NoteListRow[];
}

export async function loadStored(): Promise<StoredData> {
  const [educations, years, subjects, notes] = await Promise.all([
    listEducations(), listYears(), listArchivedSubjects(), listArchivedNotes(),
  ]);
  const archivedEducations = educations.filter((education) => education.archived_at);
  const archivedIds = new Set(archivedEducations.map((education) => education.id));
  return {
    educations: archivedEducations.map((education) => ({
      education,
      years: years.filter((year) => year.education_id === education.id),
    })),
    // A year of an archived education goes with its education, not on its own.
    years: years.filter((year) => year.archived_at && !archivedIds.has(year.education_id)),
    subjects,
    notes,
  };
}

export function isEmpty(data: StoredData): boolean {
  return data.educations.length + data.years.length + data.subjects.length + data.notes.length === 0;
}
