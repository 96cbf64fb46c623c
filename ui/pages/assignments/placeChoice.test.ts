// The chained place selects: where the form starts (asked-for subject, the
// active year's first, the first of all), the options of each select, and
// what choosing higher up picks below.
import { describe, expect, it } from 'vitest';
import type { SubjectRow } from '../../data/subjects';
import { chooseEducation, chooseYear, educationOptions, startingPlace, subjectOptions, yearOptions } from './placeChoice';

function subject(id: string, yearId: string, educationId: string): SubjectRow {
  return {
    id, name: `Fag ${id}`, school_year_id: yearId, school_year_name: `År ${yearId}`, education_id: educationId,
    education_name: `Udd ${educationId}`,
  } as SubjectRow;
}

// In education, year and name order, as the active-subject list gives them.
const subjects = [subject('a', 'y1', 'e1'), subject('b', 'y1', 'e1'), subject('c', 'y2', 'e1'), subject('d', 'y3', 'e2')];

describe('startingPlace', () => {
  it.each([
    ['the asked-for subject', 'c', 'y1', { educationId: 'e1', yearId: 'y2', subjectId: 'c' }],
    ['an unknown (archived) subject: the active year\'s first', 'gone', 'y3', { educationId: 'e2', yearId: 'y3', subjectId: 'd' }],
    ['nothing asked, no active year: the first', null, null, { educationId: 'e1', yearId: 'y1', subjectId: 'a' }],
  ])('%s', (_name, asked, activeYear, expected) => {
    expect(startingPlace(subjects, asked, activeYear)).toEqual(expected);
  });

  it('is null without subjects', () => {
    expect(startingPlace([], 'a', 'y1')).toBeNull();
  });
});

describe('options and choices', () => {
  it('offers each education and year once, in order', () => {
    expect(educationOptions(subjects)).toEqual([{ id: 'e1', name: 'Udd e1' }, { id: 'e2', name: 'Udd e2' }]);
    expect(yearOptions(subjects, 'e1')).toEqual([{ id: 'y1', name: 'År y1' }, { id: 'y2', name: 'År y2' }]);
    expect(subjectOptions(subjects, 'y1').map((option) => option.id)).toEqual(['a', 'b']);
  });

  it('another education or year picks its first subject', () => {
    expect(chooseEducation(subjects, 'e2')).toEqual({ educationId: 'e2', yearId: 'y3', subjectId: 'd' });
    expect(chooseYear(subjects, 'y2')).toEqual({ educationId: 'e1', yearId: 'y2', subjectId: 'c' });
  });
});
