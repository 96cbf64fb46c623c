// The chained place selects of a new assignment: education, then year, then
// subject, all drawn from the list of active subjects (in education, year and
// name order). Choosing higher up picks the first subject below it.

import type { SubjectRow } from '../../data/subjects';

export interface Place {
  educationId: string;
  yearId: string;
  subjectId: string;
}

export interface Option {
  id: string;
  name: string;
}

function placeOf(subject: SubjectRow | undefined): Place | null {
  return subject ? { educationId: subject.education_id, yearId: subject.school_year_id, subjectId: subject.id } : null;
}

/** The place to start at: the asked-for subject when it is active, else the active year's first, else the first. */
export function startingPlace(subjects: readonly SubjectRow[], askedSubjectId: string | null, activeYearId: string | null): Place | null {
  return placeOf(
    subjects.find((s) => s.id === askedSubjectId) ?? subjects.find((s) => s.school_year_id === activeYearId) ?? subjects[0],
  );
}

function distinct(pairs: Option[]): Option[] {
  const seen = new Set<string>();
  return pairs.filter((pair) => !seen.has(pair.id) && (seen.add(pair.id), true));
}

export function educationOptions(subjects: readonly SubjectRow[]): Option[] {
  return distinct(subjects.map((s) => ({ id: s.education_id, name: s.education_name })));
}

export function yearOptions(subjects: readonly SubjectRow[], educationId: string): Option[] {
  return distinct(subjects.filter((s) => s.education_id === educationId).map((s) => ({ id: s.school_year_id, name: s.school_year_name })));
}

export function subjectOptions(subjects: readonly SubjectRow[], yearId: string): Option[] {
  return subjects.filter((s) => s.school_year_id === yearId).map((s) => ({ id: s.id, name: s.name }));
}

export function chooseEducation(subjects: readonly SubjectRow[], educationId: string): Place | null {
  return placeOf(subjects.find((s) => s.education_id === educationId));
}

export function chooseYear(subjects: readonly SubjectRow[], yearId: string): Place | null {
  return placeOf(subjects.find((s) => s.school_year_id === yearId));
}
