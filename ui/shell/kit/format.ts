// Danish formatting helpers shared by every page. All times are local time.

import { daysBetween, parseIsoDate, todayIso } from '../dates';

const relative = new Intl.RelativeTimeFormat('da', { numeric: 'auto' });

/** "lige nu", "for 5 minutter siden", "i går", … or the date for times over a week away. */
export function relativeTime(iso: string | null | undefined, now: Date = new Date()): string {
  if (!iso) return '';
  const when = new Date(iso);
  const seconds = (when.getTime() - now.getTime()) / 1000;
  const size = Math.abs(seconds);
  if (size < 45) return 'lige nu';
  if (size < 3_600) return relative.format(Math.round(seconds / 60), 'minute');
  if (size < 86_400) return relative.format(Math.round(seconds / 3_600), 'hour');
  if (size < 604_800) return relative.format(Math.round(seconds / 86_400), 'day');
  return when.toLocaleDateString('da-DK', { day: 'numeric', month: 'short', year: 'numeric' });
}

export type DueTone = 'late' | 'soon' | 'later';

export interface DueLabel {
  text: string;
  tone: DueTone;
}

/** How a due date reads next to today, with its urgency; null for no date. */
export function dueLabel(
  date: string | null | undefined,
  options: { relative?: boolean } = {},
  now: Date = new Date(),
): DueLabel | null {
  if (!date) return null;
  const days = daysBetween(todayIso(now), date);
  if (days < 0) return { text: days === -1 ? 'I går' : `${-days} dage over`, tone: 'late' };
  if (days === 0) return { text: 'I dag', tone: 'soon' };
  if (days === 1) return { text: 'I morgen', tone: 'soon' };
  if (days < 7 || options.relative) return { text: `Om ${days} dage`, tone: 'later' };
  const short = parseIsoDate(date).toLocaleDateString('da-DK', { day: 'numeric', month: 'short' });
  return { text: short, tone: 'later' };
}

/** A byte count with the unit that keeps it short: 1023 B, 2 KB, 5.0 MB, 1.25 GB. */
export function formatBytes(bytes: number): string {
  const kb = 1024;
  if (bytes < kb) return `${bytes} B`;
  if (bytes < kb ** 2) return `${Math.round(bytes / kb)} KB`;
  if (bytes < kb ** 3) return `${(bytes / kb ** 2).toFixed(1)} MB`;
  return `${(bytes / kb ** 3).toFixed(2)} GB`;
}

/** The greeting for the time of day. */
export function greeting(now: Date = new Date()): string {
  const hour = now.getHours();
  if (hour < 5) return 'God nat';
  if (hour < 10) return 'God morgen';
  if (hour < 12) return 'God formiddag';
  if (hour < 18) return 'God eftermiddag';
  return 'God aften';
}

/** "1 fil", "3 filer". */
export function plural(count: number, singular: string, pluralWord: string): string {
  return `${count} ${count === 1 ? singular : pluralWord}`;
}

/** The truthy values joined by blanks, for building class lists. */
export function classNames(...values: unknown[]): string {
  return values.filter(Boolean).join(' ');
}
