// One agenda item as a row: a done toggle, the item itself (a deadline opens
// its assignment, an event runs the owner's edit step) and, for what must not
// be missed, a small badge. Used by the home page and the plan page.

import { Check } from 'lucide-react';
import { useNavigate } from 'react-router-dom';
import { updateAssignment } from '../../data/assignments';
import { setPlanEventDone, type AgendaItem } from '../../data/planEvents';
import { classNames } from '../../shell/kit/format';
import { tintClass } from '../../shell/kit/subjects';
import { useAction } from '../../shell/kit/useAction';
import { planKindIcon, planKindLabel } from './planKinds';
import '../../shell/rows.css';

/** "kl. 09:00–10:30", "kl. 09:00", or nothing for an untimed item. */
function timeText(item: Pick<AgendaItem, 'start_time' | 'end_time'>): string | null {
  if (!item.start_time) return null;
  return item.end_time ? `kl. ${item.start_time}–${item.end_time}` : `kl. ${item.start_time}`;
}

/** The row's second line: date label, time, kind and subject, each only when present. */
export function agendaLine(item: AgendaItem, dateLabel?: string): string {
  return [dateLabel, timeText(item), planKindLabel(item.kind), item.subject_name].filter(Boolean).join(' · ');
}

function toggleName(item: AgendaItem): string {
  if (item.done) return 'Markér som ikke færdig';
  return item.source === 'deadline' ? 'Markér som afleveret' : 'Markér som færdig';
}

export interface PlanItemRowProps {
  item: AgendaItem;
  onEdit?: (item: AgendaItem) => void;
  dateLabel?: string;
}

export function PlanItemRow({ item, onEdit, dateLabel }: PlanItemRowProps) {
  const action = useAction();
  const navigate = useNavigate();
  const isDeadline = item.source === 'deadline';
  const Icon = planKindIcon(item.kind);

  const toggle = action(() =>
    isDeadline
      ? updateAssignment(item.id, { status: item.done ? 'active' : 'done' })
      : setPlanEventDone(item.id, !item.done),
  );
  const open = () => {
    if (isDeadline) navigate(`/assignments/${item.id}`);
    else onEdit?.(item);
  };
  const flagged = !item.done && (item.kind === 'exam' || item.kind === 'deadline');

  return (
    <div className="list-row agenda-row">
      <button
        type="button"
        className={classNames('agenda-toggle', item.done && 'is-done')}
        aria-label={toggleName(item)}
        title={isDeadline ? 'Afleveret' : 'Færdig'}
        onClick={() => void toggle()}
      >
        {item.done && <Check size={13} strokeWidth={3} aria-hidden="true" />}
      </button>
      <button type="button" className="list-row-main" onClick={open}>
        <span className={classNames('row-tile', 'row-tile-sm', tintClass(item.subject_color), 'bg-tint', 'text-tint')}>
          <Icon size={16} aria-hidden="true" />
        </span>
        <span className="row-text">
          <span className={classNames('row-title', item.done && 'is-done')}>{item.title}</span>
          <span className="row-line">{agendaLine(item, dateLabel)}</span>
        </span>
      </button>
      {flagged && <span className="agenda-badge">{planKindLabel(item.kind)}</span>}
    </div>
  );
}
