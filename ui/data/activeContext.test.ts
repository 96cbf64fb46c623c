// Settings and the active education and year.
// Groups: settings rows (write, delete, batch); resolution and repair of the
// active pair from stale or missing ids, with the fallback order; setting the
// active education or year.

import { describe, expect, it } from 'vitest';
import { ACTIVE_EDUCATION_KEY, ACTIVE_YEAR_KEY, getActiveContext, latestYearOf, setActiveEducation, setActiveYear } from './activeContext';
import type { DbDriver } from './driver';
import { createEducation, deleteEducation, setEducationArchived } from './educations';
import { getSetting, setSetting, setSettings, setSettingsIfUnchanged } from './settings';
import { useTestDatabase } from './testing';
import { recordChanges, setColumn } from './testTree';
import { createYear, deleteYear, setYearArchived } from './years';

const db = useTestDatabase();

describe('settings', () => {
  it('stores, overwrites and deletes a value', async () => {
    await setSetting('userName', 'Ida');
    await setSetting('userName', 'Karl');
    expect(await getSetting('userName')).toBe('Karl');
    await setSetting('userName', null);
    expect(await getSetting('userName')).toBeNull();
  });

  it('deleting a key that is not stored succeeds and still publishes setting', async () => {
    const changes = recordChanges();
    await setSetting('guide', null);
    expect(changes).toEqual([['setting']]);
  });

  it('writes all pairs in one batch, in order; an empty list writes nothing', async () => {
    const changes = recordChanges();
    await setSettings([['guide', 'show'], ['guide', 'done'], ['updates.auto', '0']]);
    await setSettings([]);
    expect(await getSetting('guide')).toBe('done');
    expect(await getSetting('updates.auto')).toBe('0');
    expect(changes).toHaveLength(1);
  });

  it.each<[string, string | null, Array<string | null>]>([
    ['unchanged since it was read', 'a', ['b', 'b']],
    ['changed meanwhile', 'c', ['c', 'x']],
    ['unset since it was read', null, [null, 'x']],
  ])('writes only over values %s', async (_case, meanwhile, expected) => {
    await setSettings([['one', 'a'], ['two', 'x']]);
    await setSetting('one', meanwhile);
    await setSettingsIfUnchanged([['one', 'a'], ['two', 'x']], [['one', 'b'], ['two', 'b']]);
    expect([await getSetting('one'), await getSetting('two')]).toEqual(expected);
  });
});

interface World {
  ids: Record<string, string>;
  stored: [education: string | null, year: string | null];
}

async function educationAt(driver: DbDriver, name: string, createdAt: string, archived = false): Promise<string> {
  const id = await createEducation(name);
  await setColumn(driver, 'education', id, 'created_at', createdAt);
  if (archived) await setEducationArchived(id, true);
  return id;
}

async function yearOf(educationId: string, name: string, archived = false): Promise<string> {
  const id = await createYear(educationId, name);
  if (archived) await setYearArchived(id, true);
  return id;
}

const MISSING = '00000000-0000-4000-8000-000000000000';

// Each case builds a world and names the education and year (by key in
// `ids`, or null) that the resolution must end with.
const resolutionCases: Array<{ name: string; build: (driver: DbDriver) => Promise<World>; education: string | null; year: string | null }> = [
  {
    name: 'empty database: nothing',
    build: async () => ({ ids: {}, stored: [null, null] }),
    education: null,
    year: null,
  },
  {
    name: 'only a stored year: its education',
    build: async (d) => {
      const a = await educationAt(d, 'A', '2024-01-01T00:00:00.000Z');
      const b = await educationAt(d, 'B', '2024-02-01T00:00:00.000Z');
      const a1 = await yearOf(a, '1.g');
      await yearOf(b, '1.g');
      return { ids: { a, b, a1 }, stored: [null, a1] };
    },
    education: 'a',
    year: 'a1',
  },
  {
    name: 'stored year of another education: the education\'s latest year',
    build: async (d) => {
      const a = await educationAt(d, 'A', '2024-01-01T00:00:00.000Z');
      const b = await educationAt(d, 'B', '2024-02-01T00:00:00.000Z');
      await yearOf(a, '1.g');
      const a2 = await yearOf(a, '2.g');
      const b1 = await yearOf(b, '1.g');
      return { ids: { a, a2, b1 }, stored: [a, b1] };
    },
    education: 'a',
    year: 'a2',
  },
  {
    name: 'stored education deleted: the newest not archived one, before a newer archived one',
    build: async (d) => {
      const older = await educationAt(d, 'Ældre', '2024-01-01T00:00:00.000Z');
      await educationAt(d, 'Nyere', '2024-03-01T00:00:00.000Z', true);
      const y = await yearOf(older, '1.g');
      return { ids: { older, y }, stored: [MISSING, MISSING] };
    },
    education: 'older',
    year: 'y',
  },
  {
    name: 'nothing stored and every education archived: the newest of all',
    build: async (d) => {
      await educationAt(d, 'A', '2024-01-01T00:00:00.000Z', true);
      const b = await educationAt(d, 'B', '2024-02-01T00:00:00.000Z', true);
      return { ids: { b }, stored: [null, null] };
    },
    education: 'b',
    year: null,
  },
  {
    name: 'a stored archived education stays active',
    build: async (d) => {
      const archived = await educationAt(d, 'Gammel', '2024-01-01T00:00:00.000Z', true);
      await educationAt(d, 'Ny', '2024-02-01T00:00:00.000Z');
      const y = await yearOf(archived, '3.g');
      return { ids: { archived, y }, stored: [archived, y] };
    },
    education: 'archived',
    year: 'y',
  },
  {
    name: 'stored year deleted: the latest year, one not archived before a higher archived one',
    build: async (d) => {
      const a = await educationAt(d, 'A', '2024-01-01T00:00:00.000Z');
      const open = await yearOf(a, '1.g');
      await yearOf(a, '2.g', true);
      return { ids: { a, open }, stored: [a, MISSING] };
    },
    education: 'a',
    year: 'open',
  },
  {
    name: 'all years archived: the archived year with the highest sort',
    build: async (d) => {
      const a = await educationAt(d, 'A', '2024-01-01T00:00:00.000Z');
      await yearOf(a, '1.g', true);
      const last = await yearOf(a, '2.g', true);
      return { ids: { a, last }, stored: [a, null] };
    },
    education: 'a',
    year: 'last',
  },
];

describe('getActiveContext', () => {
  it.each(resolutionCases)('$name', async ({ build, education, year }) => {
    const { ids, stored } = await build(db());
    await setSettings([[ACTIVE_EDUCATION_KEY, stored[0]], [ACTIVE_YEAR_KEY, stored[1]]]);
    const expectedEducation = education && ids[education];
    const expectedYear = year && ids[year];

    const context = await getActiveContext();

    expect(context.education?.id ?? null).toBe(expectedEducation);
    expect(context.year?.id ?? null).toBe(expectedYear);
    if (context.year) expect(context.year.education_id).toBe(context.education?.id);
    expect(await getSetting(ACTIVE_EDUCATION_KEY)).toBe(expectedEducation);
    expect(await getSetting(ACTIVE_YEAR_KEY)).toBe(expectedYear);
  });

  it('a year made active while the pair is resolved is not overwritten by its repair', async () => {
    const education = await createEducation('STX');
    const older = await createYear(education, '1.g');
    await createYear(education, '2.g');
    await setSettings([[ACTIVE_EDUCATION_KEY, null], [ACTIVE_YEAR_KEY, null]]);
    // The student's choice lands between the resolution's reads and its write.
    const driver = db();
    const batch = driver.batch.bind(driver);
    let chosen = false;
    driver.batch = async (stmts) => {
      if (!chosen && stmts.some(([sql]) => sql.includes('setting'))) {
        chosen = true;
        await setActiveYear(older);
      }
      return batch(stmts);
    };
    try {
      await getActiveContext();
    } finally {
      driver.batch = batch;
    }
    expect(await getSetting(ACTIVE_YEAR_KEY)).toBe(older);
    expect((await getActiveContext()).year?.id).toBe(older);
  });

  it('writes only when the stored pair changes', async () => {
    const a = await createEducation('A');
    await createYear(a, '1.g');
    const changes = recordChanges();
    await getActiveContext();
    await getActiveContext();
    expect(changes).toEqual([['setting']]);
  });

  it('an empty database writes nothing', async () => {
    const changes = recordChanges();
    expect(await getActiveContext()).toEqual({ education: null, year: null });
    expect(changes).toEqual([]);
  });

  it('deleting the active education moves the context to another one, or to none', async () => {
    const a = await createEducation('A');
    const b = await createEducation('B');
    const b1 = await createYear(b, '1.g');
    await setActiveYear(b1);

    await deleteEducation(b);
    expect(await getSetting(ACTIVE_EDUCATION_KEY)).toBe(a);
    expect(await getSetting(ACTIVE_YEAR_KEY)).toBeNull();

    await deleteEducation(a);
    expect(await getSetting(ACTIVE_EDUCATION_KEY)).toBeNull();
  });

  it('deleting the active year moves the context to the education\'s latest other year', async () => {
    const a = await createEducation('A');
    const first = await createYear(a, '1.g');
    const second = await createYear(a, '2.g');
    await setActiveYear(second);
    await deleteYear(second);
    expect(await getSetting(ACTIVE_YEAR_KEY)).toBe(first);
  });
});

describe('setting the active pair', () => {
  it('setActiveEducation takes its latest year, or none', async () => {
    const a = await createEducation('A');
    await createYear(a, '1.g');
    const latest = await createYear(a, '2.g');
    await setActiveEducation(a);
    expect([await getSetting(ACTIVE_EDUCATION_KEY), await getSetting(ACTIVE_YEAR_KEY)]).toEqual([a, latest]);

    const empty = await createEducation('Tom');
    await setActiveEducation(empty);
    expect([await getSetting(ACTIVE_EDUCATION_KEY), await getSetting(ACTIVE_YEAR_KEY)]).toEqual([empty, null]);
  });

  it('setActiveYear makes the year and its education active; an unknown year writes nothing', async () => {
    const a = await createEducation('A');
    const y = await createYear(a, '1.g');
    await setActiveYear(y);
    expect([await getSetting(ACTIVE_EDUCATION_KEY), await getSetting(ACTIVE_YEAR_KEY)]).toEqual([a, y]);

    const changes = recordChanges();
    await setActiveYear(MISSING);
    expect(changes).toEqual([]);
  });

  it('latestYearOf answers the year row with its education', async () => {
    const a = await createEducation('Hf');
    const y = await createYear(a, '1. hf');
    expect(await latestYearOf(a)).toMatchObject({ id: y, education_name: 'Hf', education_archived_at: null });
    expect(await latestYearOf(MISSING)).toBeNull();
  });
});
