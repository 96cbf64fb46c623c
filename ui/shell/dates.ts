// Calendar dates as local YYYY-MM-DD text, the form plan events and due
// dates are stored in. Arithmetic steps by calendar days through Date's own
// local fields, so a daylight-saving change never shifts a date.

function pad(n: number): string {
  return String(n).padStart(2, '0');
}

/** The local calendar date of a time. */
export function toIsoDate(date: Date): string {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Local midnight of a YYYY-MM-DD date. */
export function parseIsoDate(text: string): Date {
  const [year, month, day] = text.split('-').map(Number);
  return new Date(year, month - 1, day);
}

export function todayIso(now: Date = new Date()): string {
  return toIsoDate(now);
}

/** The date `days` calendar days later; negative counts go back. */
export function addDays(text: string, days: number): string {
  const date = parseIsoDate(text);
  date.setDate(date.getDate() + days);
  return toIsoDate(date);
}

/** Whole days from `from` to `to`, rounded (a 23- or 25-hour day still counts as one). */
export function daysBetween(from: string, to: string): number {
  return Math.round((parseIsoDate(to).getTime() - parseIsoDate(from).getTime()) / 86_400_000);
}

/** Monday 0 … Sunday 6. */
function weekdayFromMonday(date: Date): number {
  return (date.getDay() + 6) % 7;
}

/**
 * The weeks a month grid shows, Monday first: from the Monday on or before
 * the 1st, whole weeks while the day after the last week is still in the
 * month (four to six weeks). `month` is 0-based, as in Date.
 */
export function monthGrid(year: number, month: number): string[][] {
  const first = new Date(year, month, 1);
  let day = toIsoDate(first);
  day = addDays(day, -weekdayFromMonday(first));
  const weeks: string[][] = [];
  do {
    const week: string[] = [];
    for (let i = 0; i < 7; i += 1) {
      week.push(day);
      day = addDays(day, 1);
    }
    weeks.push(week);
  } while (parseIsoDate(day).getMonth() === month && parseIsoDate(day).getFullYear() === year);
  return weeks;
}

/** The ISO 8601 week number: the week that holds the date's Thursday. */
export function isoWeek(text: string): number {
  const date = parseIsoDate(text);
  const thursday = addDays(text, 3 - weekdayFromMonday(date));
  const yearOfWeek = parseIsoDate(thursday).getFullYear();
  return Math.floor(daysBetween(`${yearOfWeek}-01-01`, thursday) / 7) + 1;
}

const longFormat = new Intl.DateTimeFormat('da-DK', { weekday: 'long', day: 'numeric', month: 'long' });
const shortWithWeekday = new Intl.DateTimeFormat('da-DK', { weekday: 'short', day: 'numeric', month: 'short' });

/** "mandag 20. december". */
export function longDateLabel(text: string): string {
  return longFormat.format(parseIsoDate(text));
}

/** The home page's agenda label: "I dag", else the short weekday, day and short month. */
export function shortDateLabel(text: string, today: string = todayIso()): string {
  return text === today ? 'I dag' : shortWithWeekday.format(parseIsoDate(text));
}

/** The items on any other date than `date`. */
export function withoutDate<T extends { date: string }>(items: readonly T[], date: string): T[] {
  return items.filter((item) => item.date !== date);
}
