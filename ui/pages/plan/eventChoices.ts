// The subject and assignment choices of the event dialog. An event keeps the
// subject or assignment it links even when that is no longer offered (a
// subject of another year, an assignment handed in): the stored link stays as
// an extra option, so saving the dialog never drops it unasked.

import { getAssignment, listAssignments } from '../../data/assignments';
import { listSubjectsForYear, getSubject } from '../../data/subjects';
import { withCurrentOption, type SelectOption } from '../../shell/kit/selectOptions';

export interface AssignmentOption extends SelectOption {
  subjectId: string;
}

export interface EventChoices {
  subjects: SelectOption[];
  assignments: AssignmentOption[];
}

export interface EventLinks {
  subjectId: string | null;
  assignmentId: string | null;
}

/** The active year's subjects and the education's active assignments, with the event's own links kept. */
export async function loadEventChoices(educationId: string, yearId: string | null, links: EventLinks): Promise<EventChoices> {
  const [subjectRows, assignmentRows] = await Promise.all([
    yearId ? listSubjectsForYear(yearId) : Promise.resolve([]),
    listAssignments({ educationId, status: 'active' }),
  ]);
  let subjects: SelectOption[] = subjectRows.map((row) => ({ value: row.id, label: row.name }));
  let assignments: AssignmentOption[] = assignmentRows.map((row) => ({ value: row.id, label: row.title, subjectId: row.subject_id }));

  if (links.subjectId && !subjects.some((option) => option.value === links.subjectId)) {
    const subject = await getSubject(links.subjectId);
    if (subject) subjects = withCurrentOption(subjects, subject.id, `${subject.name} · ${subject.school_year_name}`);
  }
  if (links.assignmentId && !assignments.some((option) => option.value === links.assignmentId)) {
    const assignment = await getAssignment(links.assignmentId);
    if (assignment) assignments = [...assignments, { value: assignment.id, label: assignment.title, subjectId: assignment.subject_id }];
  }
  return { subjects, assignments };
}
