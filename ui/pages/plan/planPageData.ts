// What the plan page reads for a shown month and a chosen day, and the
// relative date labels of its side column.

import { listAgenda, type AgendaItem } from '../../data/planEvents';
import { addDays, daysBetween, parseIsoDate, withoutDate } from '../../shell/dates';

const COMING_DAYS = 60;
const COMING_LIMIT = 12;
const OVERDUE_DAYS = 120;

export interface PlanPageData {
  grid: AgendaItem[];
  day: AgendaItem[];
  coming: AgendaItem[];
  overdue: AgendaItem[];
}

export interface PlanPageScope {
  educationId: string;
  firstDate: string;
  lastDate: string;
  chosen: string;
  today: string;
}

export async function loadPlanPage({ educationId, firstDate, lastDate, chosen, today }: PlanPageScope): Promise<PlanPageData> {
  const [grid, day, ahead, past] = await Promise.all([
    listAgenda(educationId, firstDate, lastDate),
    listAgenda(educationId, chosen, chosen),
    listAgenda(educationId, today, addDays(today, COMING_DAYS)),
    listAgenda(educationId, addDays(today, -OVERDUE_DAYS), addDays(today, -1)),
  ]);
  // The chosen day's items stand in its own section, so they are not repeated.
  const coming = withoutDate(ahead.filter((item) => !item.done), chosen).slice(0, COMING_LIMIT);
  const overdue = withoutDate(past.filter((item) => item.source === 'deadline' && !item.done), chosen);
  return { grid, day, coming, overdue };
}

const weekdayName = new Intl.DateTimeFormat('da-DK', { weekday: 'long' });
const dayAndShortMonth = new Intl.DateTimeFormat('da-DK', { day: 'numeric', month: 'short' });

/** "I dag", "I morgen", the weekday within the week ahead, else "20. dec." (past dates too). */
export function relativeDayLabel(date: string, today: string): string {
  const days = daysBetween(today, date);
  if (days === 0) return 'I dag';
  if (days === 1) return 'I morgen';
  if (days >= 2 && days <= 6) return weekdayName.format(parseIsoDate(date));
  return dayAndShortMonth.format(parseIsoDate(date));
}

const monthAndYear = new Intl.DateTimeFormat('da-DK', { month: 'long', year: 'numeric' });

/** "December 2026". */
export function monthHeading(year: number, month: number): string {
  const text = monthAndYear.format(new Date(year, month, 1));
  return text.charAt(0).toLocaleUpperCase('da-DK') + text.slice(1);
}
