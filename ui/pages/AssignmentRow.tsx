// An assignment in a list: pen tile on the subject's tint, the title (struck
// through once handed in), where it belongs, and how soon it is due.

import { Pen } from 'lucide-react';
import { useNavigate } from 'react-router-dom';
import type { AssignmentListRow } from '../data/assignments';
import { classNames, dueLabel } from '../shell/kit/format';
import { tintClass } from '../shell/kit/subjects';
import '../shell/rows.css';

export function AssignmentRow({ a }: { a: AssignmentListRow }) {
  const navigate = useNavigate();
  const done = a.status === 'done';
  const due = a.status === 'active' ? dueLabel(a.due_date) : null;
  return (
    <button type="button" className="list-row list-row-main" onClick={() => navigate(`/assignments/${a.id}`)}>
      <span className={classNames('row-tile', tintClass(a.subject_color), 'bg-tint', 'text-tint')}>
        <Pen size={16} aria-hidden="true" />
      </span>
      <span className="row-text">
        <span className={classNames('row-title', done && 'is-done')}>{a.title}</span>
        <span className="row-line">
          {a.subject_name} · {a.education_name} {a.school_year_name}
        </span>
      </span>
      {due && <span className={`due-pill due-${due.tone}`}>{due.text}</span>}
    </button>
  );
}
