// Case-insensitive name matching that also knows Æ/æ, Ø/ø, Å/å and the other
// Latin-1 letters. SQLite's NOCASE and lower() fold ASCII only, and a schema
// change is not wanted, so both sides of a comparison are folded in SQL by the
// same expression; the stored spelling is never touched.

// À..Ö and Ø..Þ; their small forms lie exactly 0x20 higher.
const UPPER_LATIN1 = [...Array.from({ length: 0xd6 - 0xc0 + 1 }, (_, i) => 0xc0 + i),
  ...Array.from({ length: 0xde - 0xd8 + 1 }, (_, i) => 0xd8 + i)];

/** SQL expression giving `expr` folded to small letters (ASCII and Latin-1). */
export function foldedSql(expr: string): string {
  let sql = `lower(${expr})`;
  for (const code of UPPER_LATIN1) {
    sql = `replace(${sql}, '${String.fromCharCode(code)}', '${String.fromCharCode(code + 0x20)}')`;
  }
  return sql;
}
