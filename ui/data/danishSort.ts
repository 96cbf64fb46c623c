// Danish ordering for every list of names and titles: numbers by value
// ("Fag 2" before "Fag 10"), case and accents ignored, Æ Ø Å after Z.
// SQLite has no such collation, so lists are sorted here after the query.

const collator = new Intl.Collator('da', { numeric: true, sensitivity: 'base' });

export function compareDanish(a: string | null | undefined, b: string | null | undefined): number {
  return collator.compare(a ?? '', b ?? '');
}

/** A sorted copy of `rows` by the text in `key`; equal names keep their query order. */
export function sortDanish<T, K extends keyof T>(rows: readonly T[], key: K): T[] {
  return [...rows].sort((x, y) => compareDanish(x[key] as unknown as string, y[key] as unknown as string));
}
