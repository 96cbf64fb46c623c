// The kinds of agenda items: stored plan events (exam, study, other) and
// assignment due dates (deadline), with their labels and icons.

import { BookOpen, CalendarDays, GraduationCap, Pen, type LucideIcon } from 'lucide-react';

export type AgendaKind = 'exam' | 'study' | 'other' | 'deadline';

export const PLAN_KIND_LABELS: Readonly<Record<AgendaKind, string>> = {
  exam: 'Eksamen',
  study: 'Studietid',
  other: 'Andet',
  deadline: 'Aflevering',
};

export const PLAN_KIND_ICONS: Readonly<Record<AgendaKind, LucideIcon>> = {
  exam: GraduationCap,
  deadline: Pen,
  study: BookOpen,
  other: CalendarDays,
};

function knownKind(kind: string): AgendaKind {
  return Object.prototype.hasOwnProperty.call(PLAN_KIND_LABELS, kind) ? (kind as AgendaKind) : 'other';
}

/** The label of a stored kind; a kind this version does not know reads as "Andet". */
export function planKindLabel(kind: string): string {
  return PLAN_KIND_LABELS[knownKind(kind)];
}

export function planKindIcon(kind: string): LucideIcon {
  return PLAN_KIND_ICONS[knownKind(kind)];
}
