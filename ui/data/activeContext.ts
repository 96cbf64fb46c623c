// The active education and school year that the sidebar and most pages work
// in. The stored ids can go stale (a delete elsewhere, a year moved between
// educations), so every resolution checks them against the data and writes
// back a repaired pair when they no longer fit.

import { queryOne } from './db';
import { getEducation, type EducationRow } from './educations';
import { getSetting, setSettings, setSettingsIfUnchanged } from './settings';
import { getYear, YEAR_SELECT, type YearRow } from './years';

export const ACTIVE_EDUCATION_KEY = 'activeEducationId';
export const ACTIVE_YEAR_KEY = 'activeSchoolYearId';

export interface ActiveContext {
  education: EducationRow | null;
  /** Belongs to `education` whenever it is not null. */
  year: YearRow | null;
}

/**
 * An education's current year: a year that is not archived before an
 * archived one, then the highest sort, then the newest; null when it has none.
 */
export function latestYearOf(educationId: string): Promise<YearRow | null> {
  return queryOne<YearRow>(
    `${YEAR_SELECT} WHERE y.education_id = ? ORDER BY (y.archived_at IS NULL) DESC, y.sort DESC, y.created_at DESC LIMIT 1`,
    [educationId],
  );
}

async function fallbackEducation(): Promise<EducationRow | null> {
  return (
    (await queryOne<EducationRow>('SELECT * FROM education WHERE archived_at IS NULL ORDER BY created_at DESC LIMIT 1')) ??
    (await queryOne<EducationRow>('SELECT * FROM education ORDER BY created_at DESC LIMIT 1'))
  );
}

// The rows the stored ids name, looked up in the same round as the ids.
const STORED_YEAR_SQL = `${YEAR_SELECT} WHERE y.id = (SELECT value FROM setting WHERE key = ?)`;
const STORED_EDUCATION_SQL = 'SELECT * FROM education WHERE id = (SELECT value FROM setting WHERE key = ?)';

/** Resolves the active pair and stores it again when the stored ids no longer fit. */
export async function getActiveContext(): Promise<ActiveContext> {
  // Each step's reads go out together: every page waits for this pair at start.
  const [storedEducationId, storedYearId, storedYear, storedEducation] = await Promise.all([
    getSetting(ACTIVE_EDUCATION_KEY),
    getSetting(ACTIVE_YEAR_KEY),
    queryOne<YearRow>(STORED_YEAR_SQL, [ACTIVE_YEAR_KEY]),
    queryOne<EducationRow>(STORED_EDUCATION_SQL, [ACTIVE_EDUCATION_KEY]),
  ]);
  // A row read while the setting changed is not the stored one.
  let year = storedYear?.id === storedYearId ? storedYear : null;
  let education = storedEducation?.id === storedEducationId ? storedEducation : null;
  if (!education && year) education = await getEducation(year.education_id);
  if (!education) education = await fallbackEducation();

  if (!education) year = null;
  else if (!year || year.education_id !== education.id) year = await latestYearOf(education.id);

  const educationId = education?.id ?? null;
  const yearId = year?.id ?? null;
  if (educationId !== storedEducationId || yearId !== storedYearId) {
    // Only over the ids read: a pair chosen meanwhile (a year just made
    // active) wins over this repair, and its change reads the pair again.
    await setSettingsIfUnchanged(
      [
        [ACTIVE_EDUCATION_KEY, storedEducationId],
        [ACTIVE_YEAR_KEY, storedYearId],
      ],
      [
        [ACTIVE_EDUCATION_KEY, educationId],
        [ACTIVE_YEAR_KEY, yearId],
      ],
    );
  }
  return { education, year };
}

/** Re-resolves the active pair for its repair; run after deleting an education or a year. */
export async function repairActiveContext(): Promise<void> {
  await getActiveContext();
}

/** Makes the education active together with its current year. */
export async function setActiveEducation(educationId: string): Promise<void> {
  const year = await latestYearOf(educationId);
  await setSettings([
    [ACTIVE_EDUCATION_KEY, educationId],
    [ACTIVE_YEAR_KEY, year?.id ?? null],
  ]);
}

/** Makes the year and its education active; an unknown id writes nothing. */
export async function setActiveYear(yearId: string): Promise<void> {
  const year = await getYear(yearId);
  if (!year) return;
  await setSettings([
    [ACTIVE_EDUCATION_KEY, year.education_id],
    [ACTIVE_YEAR_KEY, year.id],
  ]);
}
