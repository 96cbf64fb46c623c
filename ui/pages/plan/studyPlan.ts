// Study plans: spreading study blocks evenly over the days before an exam or
// a due date, and the plan events those blocks become.

import { listAgenda, type AgendaItem, type PlanEventFields } from '../../data/planEvents';
import { addDays, parseIsoDate } from '../../shell/dates';

/** A runaway range (a target years ahead) stops collecting here. */
const MAX_CANDIDATES = 730;
const LAST_MINUTE = 23 * 60 + 59;

function isWeekend(date: string): boolean {
  const day = parseIsoDate(date).getDay();
  return day === 0 || day === 6;
}

/**
 * Up to `count` dates from `from` (included) to `to` (excluded), each from
 * the middle of its even share of the free days, at most one per day.
 */
export function spreadDates(from: string, to: string, count: number, weekdaysOnly: boolean): string[] {
  const candidates: string[] = [];
  for (let day = from; day < to && candidates.length <= MAX_CANDIDATES; day = addDays(day, 1)) {
    if (!weekdaysOnly || !isWeekend(day)) candidates.push(day);
  }
  const n = Math.min(Math.max(0, Math.floor(count)), candidates.length);
  return Array.from({ length: n }, (_, i) => candidates[Math.floor(((i + 0.5) * candidates.length) / n)]);
}

function minutesOf(time: string): number | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(time);
  return match ? Number(match[1]) * 60 + Number(match[2]) : null;
}

function timeText(minutes: number): string {
  return `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}

/** Start plus the duration, never past 23:59 (a block does not run into the next day); none without a start. */
export function blockEndTime(start: string | null, durationMinutes: number): string | null {
  const minutes = start ? minutesOf(start) : null;
  if (minutes === null) return null;
  return timeText(Math.min(minutes + durationMinutes, LAST_MINUTE));
}

/** The number of blocks asked for: 1 to 60, a non-number counts as 1. */
export function blockCount(entry: string): number {
  const value = Math.floor(Number(entry));
  if (entry.trim() === '' || !Number.isFinite(value)) return 1;
  return Math.min(60, Math.max(1, value));
}

/** Minutes per block: a non-number or 0 counts as 60, anything below 15 as 15. */
export function blockDuration(entry: string): number {
  const value = Math.floor(Number(entry));
  if (entry.trim() === '' || !Number.isFinite(value) || value === 0) return 60;
  return Math.max(15, value);
}

/** What a study plan works towards: an exam or a deadline from the agenda. */
export type StudyTarget = Pick<AgendaItem, 'id' | 'source' | 'title' | 'date' | 'subject_id' | 'assignment_id'>;

/** Exams and deadlines not yet done, from tomorrow to 400 days ahead. */
export async function loadStudyTargets(educationId: string, today: string): Promise<AgendaItem[]> {
  const items = await listAgenda(educationId, addDays(today, 1), addDays(today, 400));
  return items.filter((item) => !item.done && (item.kind === 'exam' || item.kind === 'deadline'));
}

export interface StudyPlanChoice {
  educationId: string;
  target: StudyTarget;
  dates: readonly string[];
  startTime: string | null;
  durationMinutes: number;
}

/** One study event per planned date, titled "Forberedelse <i>/<n>: <target>". */
export function studyPlanEvents({ educationId, target, dates, startTime, durationMinutes }: StudyPlanChoice): PlanEventFields[] {
  const assignmentId = target.source === 'deadline' ? target.id : target.assignment_id;
  const start = startTime || null;
  const end = blockEndTime(start, durationMinutes);
  return dates.map((date, index) => ({
    educationId,
    kind: 'study',
    title: `Forberedelse ${index + 1}/${dates.length}: ${target.title}`,
    date,
    startTime: start,
    endTime: end,
    subjectId: target.subject_id,
    assignmentId,
  }));
}
