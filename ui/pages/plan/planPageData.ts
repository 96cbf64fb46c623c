// What the plan page reads for a shown month and a chosen day, and the
// relative date labels of its side column.

import { listAgenda, type AgendaItem } from '../../data/planEvents';
import { addDays, daysBetween, parseIsoDate, withoutDate } from '../../shell/dates';

const COMING_DAYS = 60;
const COMING_LIMIT = 12;
const OVERDUE_DAYS = 120;

export interface PlanMonthData {
  grid: AgendaItem[];
  /** Not done, from today to 60 days ahead. */
  coming: AgendaItem[];
  /** Deadlines not handed in, from 120 days back to yesterday. */
  overdue: AgendaItem[];
}

export interface PlanMonthScope {
  educationId: string;
  firstDate: string;
  lastDate: string;
  today: string;
}

/** The shown month's grid and the side column's lists; the chosen day is read on its own, so choosing one keeps all this. */
export async function loadPlanMonth({ educationId, firstDate, lastDate, today }: PlanMonthScope): Promise<PlanMonthData> {
  const [grid, ahead, past] = await Promise.all([
    listAgenda(educationId, firstDate, lastDate),
    listAgenda(educationId, today, addDays(today, COMING_DAYS)),
    listAgenda(educationId, addDays(today, -OVERDUE_DAYS), addDays(today, -1)),
  ]);
  return {
    grid,
    coming: ahead.filter((item) => !item.done),
    overdue: past.filter((item) => item.source === 'deadline' && !item.done),
  };
}

/** "Kommende" and the overdue hand-ins beside the chosen day, whose items stand in its own section and are not repeated. */
export function besideChosenDay({ coming, overdue }: PlanMonthData, chosen: string): { coming: AgendaItem[]; overdue: AgendaItem[] } {
  return { coming: withoutDate(coming, chosen).slice(0, COMING_LIMIT), overdue: withoutDate(overdue, chosen) };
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
