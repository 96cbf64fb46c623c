// The LIMIT clause of the list queries. The limit is written into the SQL
// text, so only a whole positive number may ever reach it.

/** The limit rounded down; null (no limit) when that is not a number above 0. */
export function wholeLimit(limit: number | null | undefined): number | null {
  const n = Math.floor(Number(limit));
  return Number.isFinite(n) && n > 0 ? n : null;
}

/** " LIMIT n" with n the limit rounded down; '' (no limit) when that is not a number above 0. */
export function limitClause(limit: number | null | undefined): string {
  const n = wholeLimit(limit);
  return n === null ? '' : ` LIMIT ${n}`;
}
