// The term dialog's subject choices: every active subject, and the term's own
// subject kept when it is no longer active (archived, or of a finished year),
// so saving the term never drops its subject unasked.

import { getSubject, listActiveSubjects } from '../data/subjects';
import { withCurrentOption, type SelectOption } from '../shell/kit/selectOptions';

export async function loadTermSubjectChoices(currentSubjectId: string | null): Promise<SelectOption[]> {
  const label = (subject: { name: string; school_year_name: string }) => `${subject.name} · ${subject.school_year_name}`;
  const options = (await listActiveSubjects()).map((subject) => ({ value: subject.id, label: label(subject) }));
  if (!currentSubjectId || options.some((option) => option.value === currentSubjectId)) return options;
  const subject = await getSubject(currentSubjectId);
  return subject ? withCurrentOption(options, subject.id, label(subject)) : options;
}

/** The related names, trimmed, empty parts dropped. */
export function relatedNames(related: string): string[] {
  return related
    .split(',')
    .map((name) => name.trim())
    .filter(Boolean);
}
