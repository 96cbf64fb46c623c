// What the home page shows, read in one go for the active context: the
// student's name, the notes last opened and last made, the active
// assignments, the year's first subjects and the next two weeks' agenda.

import { listAssignments, type AssignmentListRow } from '../data/assignments';
import { listNotes, type NoteListRow } from '../data/notes';
import { listAgenda, type AgendaItem } from '../data/planEvents';
import { getSetting } from '../data/settings';
import { listSubjectsForYear, type SubjectRowWithCounts } from '../data/subjects';
import { addDays, todayIso } from '../shell/dates';

export const HOME_LIST_LIMIT = 6;
export const HOME_SUBJECT_LIMIT = 8;
export const HOME_AGENDA_DAYS = 14;
export const HOME_AGENDA_LIMIT = 5;

export interface HomeScope {
  educationId: string | null;
  yearId: string | null;
}

export interface HomeData {
  userName: string | null;
  opened: NoteListRow[];
  created: NoteListRow[];
  assignments: AssignmentListRow[];
  /** The first subjects of the year in Danish name order; "Alle fag" leads to the rest. */
  subjects: SubjectRowWithCounts[];
  /** Plan items from today to two weeks ahead, both days included, not done. */
  agenda: AgendaItem[];
}

/** Scoped to the year when there is one, else to the education. */
export async function loadHome({ educationId, yearId }: HomeScope, today: string = todayIso()): Promise<HomeData> {
  const scope = yearId ? { yearId } : educationId ? { educationId } : {};
  const [userName, opened, created, assignments, subjects] = await Promise.all([
    getSetting('userName'),
    listNotes({ ...scope, order: 'opened', limit: HOME_LIST_LIMIT }),
    listNotes({ ...scope, order: 'created', limit: HOME_LIST_LIMIT }),
    listAssignments({ ...scope, status: 'active', limit: HOME_LIST_LIMIT }),
    yearId ? listSubjectsForYear(yearId) : Promise.resolve([]),
  ]);
  const agenda = educationId ? await listAgenda(educationId, today, addDays(today, HOME_AGENDA_DAYS)) : [];
  return {
    userName,
    opened,
    created,
    assignments,
    subjects: subjects.slice(0, HOME_SUBJECT_LIMIT),
    agenda: agenda.filter((item) => !item.done).slice(0, HOME_AGENDA_LIMIT),
  };
}
