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
  // One round: every query goes out at once, so the page waits for the slowest only.
  const [userName, opened, created, assignments, subjects, agenda] = await Promise.all([
    getSetting('userName'),
    listNotes({ ...scope, order: 'opened', limit: HOME_LIST_LIMIT }),
    listNotes({ ...scope, order: 'created', limit: HOME_LIST_LIMIT }),
    listAssignments({ ...scope, status: 'active', limit: HOME_LIST_LIMIT }),
    yearId ? listSubjectsForYear(yearId) : [],
    educationId ? listAgenda(educationId, today, addDays(today, HOME_AGENDA_DAYS)) : [],
  ]);
  return {
    userName,
    opened,
    created,
    assignments,
    subjects: subjects.slice(0, HOME_SUBJECT_LIMIT),
    agenda: agenda.filter((item) => !item.done).slice(0, HOME_AGENDA_LIMIT),
  };
}

// Start-up reads the home page's data as soon as the active context is known
// and before the page mounts, so that the page's first frame already has it
// (the page's own live query starts only after that frame).
let early: { key: string; data: HomeData } | null = null;

const scopeKey = ({ educationId, yearId }: HomeScope) => `${educationId ?? ''}/${yearId ?? ''}`;

/** Reads the home page's data for `scope` ahead of the page; rejects as `loadHome` does and keeps nothing then. */
export async function prefetchHome(scope: HomeScope): Promise<void> {
  const data = await loadHome(scope);
  early = { key: scopeKey(scope), data };
}

/** The data read ahead for `scope`, to draw with; null when there is none for it. */
export function prefetchedHome(scope: HomeScope): HomeData | null {
  return early?.key === scopeKey(scope) ? early.data : null;
}

/**
 * The page's reads: the first answer is the data read ahead for `scope`
 * when there is some (handed out once, so the start reads it only once and a
 * later visit reads afresh), every other one `loadHome`.
 */
export function loadHomeOnce(scope: HomeScope): Promise<HomeData> {
  const ahead = prefetchedHome(scope);
  early = null;
  return ahead ? Promise.resolve(ahead) : loadHome(scope);
}
