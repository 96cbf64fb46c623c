// For Vitest suites only (never imported by the app): small organiser trees
// built through the real operations, a way to set the time columns that
// order lists, and a recorder of published change sets.

import { onTestFinished } from 'vitest';
import { subscribeChanges } from './changes';
import type { SqlValue } from './db';
import type { DbDriver } from './driver';
import { createEducation } from './educations';
import { createSubject } from './subjects';
import { createYear } from './years';

export interface Tree {
  educationId: string;
  yearId: string;
  subjectId: string;
}

/** One education with one year and one subject. */
export async function makeTree(education = 'Gymnasium', year = '1.g', subject = 'Dansk'): Promise<Tree> {
  const educationId = await createEducation(education);
  const yearId = await createYear(educationId, year);
  const subjectId = await createSubject(yearId, subject, 'sky', 'book');
  return { educationId, yearId, subjectId };
}

/** Sets a column directly, below the data layer (nothing is published). */
export async function setColumn(driver: DbDriver, table: string, id: string, column: string, value: SqlValue): Promise<void> {
  await driver.execute(`UPDATE ${table} SET ${column} = ? WHERE id = ?`, [value, id]);
}

/** Every change set published until the test ends, each as a sorted list. */
export function recordChanges(): string[][] {
  const sets: string[][] = [];
  const stop = subscribeChanges((changes) => sets.push([...changes].sort()));
  onTestFinished(stop);
  return sets;
}

export async function countRows(driver: DbDriver, table: string, where = '1', params: SqlValue[] = []): Promise<number> {
  const [row] = await driver.select<{ n: number }>(`SELECT COUNT(*) AS n FROM ${table} WHERE ${where}`, params);
  return row.n;
}
