// Danish date text <-> ISO calendar date (YYYY-MM-DD), for the date field.

const SEPARATED = /^(\d{1,2})[.\-/\s]+(\d{1,2})[.\-/\s]+(\d{4}|\d{2})\.?$/;
const DIGITS_ONLY = /^(\d{2})(\d{2})(\d{4})$/;

function pad(n: number): string {
  return String(n).padStart(2, '0');
}

/**
 * Reads "20.12.2026", "1.2.26", "01-02-2026", "01 02 2026" or "01022026".
 * Returns the ISO date, or null when the text is not a real date between the
 * years 1900 and 2200.
 */
export function parseDanishDate(text: string): string | null {
  const match = matchDateText(text);
  return match ? calendarDate(match) : null;
}

/**
 * Like parseDanishDate, but only for a date written out to its four-digit
 * year: "20.12.20" may still become "20.12.2026" as the student types on, so
 * it is not finished yet. Returns null for anything else.
 */
export function parseFinishedDanishDate(text: string): string | null {
  const match = matchDateText(text);
  return match && match[3].length === 4 ? calendarDate(match) : null;
}

/** Day, month and year digits, in groups 1 to 3. */
function matchDateText(text: string): RegExpExecArray | null {
  const trimmed = text.trim();
  return SEPARATED.exec(trimmed) ?? DIGITS_ONLY.exec(trimmed);
}

function calendarDate(match: RegExpExecArray): string | null {
  const day = Number(match[1]);
  const month = Number(match[2]);
  const year = match[3].length === 2 ? 2000 + Number(match[3]) : Number(match[3]);
  if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1) return null;
  const daysInMonth = new Date(Date.UTC(year, month, 0)).getUTCDate();
  if (day > daysInMonth) return null;
  return `${year}-${pad(month)}-${pad(day)}`;
}

/** "2026-12-20" as "20.12.2026"; the empty text for no date. */
export function formatDanishDate(iso: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(iso);
  return match ? `${match[3]}.${match[2]}.${match[1]}` : '';
}
