// Plan events of an education's calendar, and the agenda that merges them
// with assignment deadlines.

import { compareDanish } from './danishSort';
import { nowIso, newId, query, queryOne, writeBatch, type SqlValue, type StatementPair } from './db';

export type PlanEventKind = 'exam' | 'study' | 'other';

export interface PlanEventRow {
  id: string;
  education_id: string;
  subject_id: string | null;
  assignment_id: string | null;
  kind: string;
  title: string;
  date: string;
  start_time: string | null;
  end_time: string | null;
  note: string;
  done: number;
  created_at: string;
  updated_at: string;
}

export interface PlanEventFields {
  educationId: string;
  subjectId?: string | null;
  assignmentId?: string | null;
  kind: string;
  title: string;
  /** YYYY-MM-DD */
  date: string;
  /** HH:MM; empty or missing: no time. */
  startTime?: string | null;
  endTime?: string | null;
  note?: string | null;
}

export interface AgendaItem {
  id: string;
  source: 'event' | 'deadline';
  kind: string;
  title: string;
  date: string;
  start_time: string | null;
  end_time: string | null;
  note: string;
  done: boolean;
  subject_id: string | null;
  subject_name: string | null;
  subject_color: string | null;
  assignment_id: string | null;
  assignment_title: string | null;
}

const KIND_ORDER = ['exam', 'deadline', 'study', 'other'];

function kindRank(kind: string): number {
  const rank = KIND_ORDER.indexOf(kind);
  return rank < 0 ? KIND_ORDER.length : rank;
}

/** By date, then time (untimed after timed), then exam, deadline, study, other, then title. */
function compareAgendaItems(a: AgendaItem, b: AgendaItem): number {
  if (a.date !== b.date) return a.date < b.date ? -1 : 1;
  const timeA = a.start_time ?? '99';
  const timeB = b.start_time ?? '99';
  if (timeA !== timeB) return timeA < timeB ? -1 : 1;
  return kindRank(a.kind) - kindRank(b.kind) || compareDanish(a.title, b.title);
}

/** The education's plan events and deadlines from `firstDate` to `lastDate`, both included. */
export async function listAgenda(educationId: string, firstDate: string, lastDate: string): Promise<AgendaItem[]> {
  const rows = await query<Omit<AgendaItem, 'done'> & { done: number }>(
    `SELECT p.id, 'event' AS source, p.kind, p.title, p.date, p.start_time, p.end_time, p.note, p.done,
        p.subject_id, s.name AS subject_name, s.color AS subject_color, p.assignment_id, a.title AS assignment_title
      FROM plan_event p LEFT JOIN subject s ON s.id = p.subject_id LEFT JOIN assignment a ON a.id = p.assignment_id
      WHERE p.education_id = ?1 AND p.date BETWEEN ?2 AND ?3
    UNION ALL
    SELECT a.id, 'deadline', 'deadline', a.title, a.due_date, NULL, NULL, '', CASE WHEN a.status = 'done' THEN 1 ELSE 0 END,
        a.subject_id, s.name, s.color, a.id, a.title
      FROM assignment a JOIN subject s ON s.id = a.subject_id JOIN school_year y ON y.id = s.school_year_id
      WHERE y.education_id = ?1 AND a.due_date BETWEEN ?2 AND ?3 AND s.archived_at IS NULL`,
    [educationId, firstDate, lastDate],
  );
  return rows.map((row) => ({ ...row, done: Boolean(row.done) })).sort(compareAgendaItems);
}

export function getPlanEvent(id: string): Promise<PlanEventRow | null> {
  return queryOne<PlanEventRow>('SELECT * FROM plan_event WHERE id = ?', [id]);
}

/** The stored values of subject, assignment, kind, title, date, times and note, in that order. */
function eventValues(fields: Omit<PlanEventFields, 'educationId'>): SqlValue[] {
  return [
    fields.subjectId || null,
    fields.assignmentId || null,
    fields.kind,
    fields.title.trim(),
    fields.date,
    fields.startTime || null,
    fields.endTime || null,
    (fields.note ?? '').trim(),
  ];
}

function insertEventStmt(fields: PlanEventFields, now: string): [string, StatementPair] {
  const id = newId();
  return [
    id,
    [
      `INSERT INTO plan_event (id, education_id, subject_id, assignment_id, kind, title, date, start_time, end_time, note, created_at, updated_at)
        VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      [id, fields.educationId, ...eventValues(fields), now, now],
    ],
  ];
}

export async function createPlanEvent(fields: PlanEventFields): Promise<string> {
  const [id, statement] = insertEventStmt(fields, nowIso());
  await writeBatch(statement);
  return id;
}

/** All events in one transaction, with one creation time. */
export async function createPlanEvents(list: readonly PlanEventFields[]): Promise<void> {
  const now = nowIso();
  await writeBatch(...list.map((fields) => insertEventStmt(fields, now)[1]));
}

/** Replaces the event's fields; its education and done flag stay. */
export function updatePlanEvent(id: string, fields: Omit<PlanEventFields, 'educationId'>): Promise<void> {
  return writeBatch([
    `UPDATE plan_event SET subject_id = ?, assignment_id = ?, kind = ?, title = ?, date = ?, start_time = ?, end_time = ?, note = ?, updated_at = ?
      WHERE id = ?`,
    [...eventValues(fields), nowIso(), id],
  ]);
}

export function setPlanEventDone(id: string, done: boolean): Promise<void> {
  return writeBatch(['UPDATE plan_event SET done = ?, updated_at = ? WHERE id = ?', [done ? 1 : 0, nowIso(), id]]);
}

export function deletePlanEvent(id: string): Promise<void> {
  return writeBatch(['DELETE FROM plan_event WHERE id = ?', [id]]);
}
