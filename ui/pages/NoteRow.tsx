// A note in a list: its kind's icon on the subject's tint, the title, where it
// lives, and optionally when it was opened or made.

import { Clock } from 'lucide-react';
import { useNavigate } from 'react-router-dom';
import type { NoteListRow } from '../data/notes';
import { NOTE_KINDS, type NoteKind } from '../data/noteKinds';
import { classNames, relativeTime } from '../shell/kit/format';
import { NOTE_KIND_ICONS } from '../shell/kit/noteKindIcons';
import { tintClass } from '../shell/kit/subjects';
import '../shell/rows.css';

/** A kind this version does not know draws as a plain note. */
function kindIcon(kind: string) {
  return NOTE_KIND_ICONS[Object.prototype.hasOwnProperty.call(NOTE_KINDS, kind) ? (kind as NoteKind) : 'note'];
}

export function NoteRow({ n, time }: { n: NoteListRow; time?: string | null }) {
  const navigate = useNavigate();
  const Icon = kindIcon(n.kind);
  return (
    <button type="button" className="list-row list-row-main" onClick={() => navigate(`/notes/${n.id}`)}>
      <span className={classNames('row-tile', tintClass(n.subject_color), 'bg-tint', 'text-tint')}>
        <Icon size={17} aria-hidden="true" />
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
