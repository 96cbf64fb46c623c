// The agenda row's second line: date label, time, kind and subject, each part
// only when present.

import { describe, expect, it } from 'vitest';
import type { AgendaItem } from '../../data/planEvents';
import { agendaLine } from './PlanItemRow';

const base: AgendaItem = {
  id: 'x', source: 'event', kind: 'exam', title: 'Mundtlig', date: '2026-12-20', start_time: null, end_time: null,
  note: '', done: false, subject_id: null, subject_name: null, subject_color: null, assignment_id: null, assignment_title: null,
};

describe('agendaLine', () => {
  it.each([
    ['everything', { start_time: '09:00', end_time: '10:30', subject_name: 'Dansk' }, 'I dag', 'I dag · kl. 09:00–10:30 · Eksamen · Dansk'],
    ['a start time only', { start_time: '16:00' }, 'I dag', 'I dag · kl. 16:00 · Eksamen'],
    ['no date label and no time', { kind: 'study', subject_name: 'Kemi' }, undefined, 'Studietid · Kemi'],
    ['a deadline', { source: 'deadline', kind: 'deadline', subject_name: 'Historie' }, 'tirs. 22. dec.', 'tirs. 22. dec. · Aflevering · Historie'],
    ['a kind this version does not know', { kind: 'party' }, undefined, 'Andet'],
  ] as const)('%s', (_name, patch, label, expected) => {
    expect(agendaLine({ ...base, ...patch } as AgendaItem, label)).toBe(expected);
  });
});
