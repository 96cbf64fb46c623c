// Case-insensitive name matching that also knows Æ/æ, Ø/ø, Å/å and the other
// Latin-1 letters. SQLite's NOCASE and lower() fold ASCII only, and a schema
// change is not wanted, so both sides of a comparison are folded in SQL by the
// same expression; the stored spelling is never touched.

// À..Ö and Ø..Þ; their small forms lie exactly 0x20 higher.
const UPPER_LATIN1 = [...Array.from({ length: 0xd6 - 0xc0 + 1 }, (_, i) => 0xc0 + i),
  ...Array.from({ length: 0xde - 0xd8 + 1 }, (_, i) => 0xd8 + i)];

const replaced = (sql: string, codes: number[]) =>
  codes.reduce((inner, code) => `replace(${inner}, '${String.fromCharCode(code)}', '${String.fromCharCode(code + 0x20)}')`, sql);

const HALF = UPPER_LATIN1.length / 2;

/**
 * SQL expression giving `expr` folded to small letters (ASCII and Latin-1).
 * Thirty nested replace() calls overflow the parser stack of the SQLite the
 * desktop host links ("parser stack overflow"), so the second half of them
 * runs in a subquery over the first half's result.
 */
export function foldedSql(expr: string): string {
  const first = replaced(`lower(${expr})`, UPPER_LATIN1.slice(0, HALF));
  return `(SELECT ${replaced('folded', UPPER_LATIN1.slice(HALF))} FROM (SELECT ${first} AS folded))`;
}
