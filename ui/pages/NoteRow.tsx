// A note in a list: its kind's icon on the subject's tint, the title, where it
// lives, and optionally when it was opened or made.

import { Clock } from 'lucide-react';
import { useNavigate } from 'react-router-dom';
import type { NoteListRow } from '../data/notes';
import { classNames, relativeTime } from '../shell/kit/format';
import { KindIcon } from '../shell/kit/noteKindIcons';
import { tintClass } from '../shell/kit/subjects';
import '../shell/rows.css';

export function NoteRow({ n, time }: { n: NoteListRow; time?: string | null }) {
  const navigate = useNavigate();
  return (
    <button type="button" className="list-row list-row-main" onClick={() => navigate(`/notes/${n.id}`)}>
      <span className={classNames('row-tile', tintClass(n.subject_color), 'bg-tint', 'text-tint')}>
        <KindIcon kind={n.kind} />
      </span>
      <span className="row-text">
        <span className="row-title">{n.title}</span>
        <span className="row-line">
          {n.subject_name} · {n.school_year_name}
        </span>
      </span>
      {time && (
        <span className="row-time">
          <Clock size={13} aria-hidden="true" />
          {relativeTime(time)}
        </span>
      )}
    </button>
  );
}
