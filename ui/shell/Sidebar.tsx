// The fixed left column: brand, search button, navigation with the subjects
// of the active school year, and the settings link at the bottom.

import { useCallback, useEffect, useState } from 'react';
import { Link, NavLink, matchPath, useLocation, useNavigate } from 'react-router-dom';
import {
  Archive, BookA, CalendarDays, ChevronRight, House, Layers, Plus, Search, Settings, SquareCheckBig,
  type LucideIcon,
} from 'lucide-react';
import { listAssignments } from '../data/assignments';
import { getNote } from '../data/notes';
import { listSubjectsForYear } from '../data/subjects';
import { useLiveQuery } from '../data/useLiveQuery';
import { useActiveContext } from './ActiveContext';
import { BrandWordmark } from './kit/brand';
import { useCreateDialogs } from './kit/createDialogs';
import { classNames } from './kit/format';
import { LoadError } from './kit/LoadError';
import { SubjectIcon, tintClass } from './kit/subjects';
import { modifierKeyName } from './shortcuts';

export const SUBJECTS_OPEN_KEY = 'tavrun.sidebar.subjectsOpen';

function readSubjectsOpen(): boolean {
  try {
    return window.localStorage.getItem(SUBJECTS_OPEN_KEY) !== '0';
  } catch {
    return true;
  }
}

function storeSubjectsOpen(open: boolean): void {
  try {
    window.localStorage.setItem(SUBJECTS_OPEN_KEY, open ? '1' : '0');
  } catch {
    // A blocked storage only forgets the choice on the next start.
  }
}

/** The subject the current address is about: its own page, or the subject of an open note. */
function useCurrentSubjectId(): string | null {
  const { pathname } = useLocation();
  const subjectMatch = matchPath('/subjects/:id', pathname);
  const noteId = matchPath('/notes/:id', pathname)?.params.id ?? null;
  const { data: note } = useLiveQuery(() => (noteId ? getNote(noteId) : Promise.resolve(null)), [noteId], {
    tables: ['note'],
  });
  if (subjectMatch) return subjectMatch.params.id ?? null;
  return noteId ? (note?.subject_id ?? null) : null;
}

function NavEntry({ to, icon: Icon, label, end, badge }: { to: string; icon: LucideIcon; label: string; end?: boolean; badge?: number }) {
  return (
    <NavLink to={to} end={end} className={({ isActive }) => classNames('nav-entry', isActive && 'is-active')}>
      <Icon size={18} aria-hidden="true" />
      <span className="nav-label">{label}</span>
      {badge ? <span className="nav-badge">{badge}</span> : null}
    </NavLink>
  );
}

export function Sidebar({ onSearch }: { onSearch: () => void }) {
  const { education, year } = useActiveContext();
  const create = useCreateDialogs();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [open, setOpenState] = useState(readSubjectsOpen);
  const setOpen = useCallback((next: boolean) => {
    setOpenState(next);
    storeSubjectsOpen(next);
  }, []);

  const yearId = year?.id ?? null;
  const {
    data: subjects,
    error: subjectsError,
    reload: reloadSubjects,
  } = useLiveQuery(
    () => (yearId ? listSubjectsForYear(yearId) : Promise.resolve([])),
    [yearId],
    { tables: ['subject', 'note', 'assignment'] },
  );
  const { data: activeAssignments } = useLiveQuery(
    () => listAssignments(yearId ? { status: 'active', yearId } : { status: 'active' }),
    [yearId],
    { tables: ['assignment', 'subject'] },
  );
  const assignmentCount = activeAssignments?.length ?? 0;

  const currentSubjectId = useCurrentSubjectId();
  useEffect(() => {
    if (currentSubjectId) setOpen(true);
  }, [currentSubjectId, setOpen]);

  const inSubjectArea = pathname.startsWith('/subjects') || matchPath('/notes/:id', pathname) !== null;
  // While the open list can show the current subject, the row itself stays plain.
  const subjectsRowActive = inSubjectArea && (!currentSubjectId || !open);
  const newSubject = () => create?.newSubject(yearId);

  const emptyText = year
    ? 'Opret dit første fag'
    : education
      ? 'Tilføj et skoleår først'
      : 'Tilføj en uddannelse først';

  return (
    <aside className="sidebar">
      <div className="sidebar-brand">
        <BrandWordmark />
      </div>
      <button type="button" className="sidebar-search" onClick={onSearch}>
        <Search size={16} aria-hidden="true" />
        <span className="sidebar-search-text">Søg i alt…</span>
        <kbd className="sidebar-search-keys">{modifierKeyName()} K</kbd>
      </button>
      <nav className="sidebar-nav" aria-label="Hovedmenu">
        <NavEntry to="/" end icon={House} label="Hjem" />
        <div className={classNames('nav-entry', 'nav-subjects-row', subjectsRowActive && 'is-active')}>
          <button
            type="button"
            className="nav-subjects-main"
            onClick={() => {
              setOpen(true);
              navigate('/subjects');
            }}
          >
            <Layers size={18} aria-hidden="true" />
            <span className="nav-label">Fag</span>
          </button>
          <button type="button" className="nav-small-button" title="Nyt fag" aria-label="Nyt fag" onClick={newSubject}>
            <Plus size={15} />
          </button>
          <button
            type="button"
            className={classNames('nav-small-button', 'nav-chevron', open && 'is-open')}
            aria-label={open ? 'Skjul fag' : 'Vis fag'}
            aria-expanded={open}
            aria-controls="sidebar-subjects"
            onClick={() => setOpen(!open)}
          >
            <ChevronRight size={15} />
          </button>
        </div>
        <div
          id="sidebar-subjects"
          className={classNames('sidebar-subjects', open && 'is-open')}
          aria-hidden={!open}
        >
          <div className="sidebar-subjects-inner">
            {subjectsError && (
              <LoadError compact title="Fagene kunne ikke indlæses" error={subjectsError} onRetry={reloadSubjects} />
            )}
            {!subjectsError && subjects && subjects.length === 0 && (
              <button type="button" className="sidebar-subjects-empty" onClick={newSubject} tabIndex={open ? 0 : -1}>
                {emptyText}
              </button>
            )}
            {!subjectsError && subjects?.map((subject) => (
              <Link
                key={subject.id}
                to={`/subjects/${subject.id}`}
                tabIndex={open ? 0 : -1}
                className={classNames('sidebar-subject', subject.id === currentSubjectId && 'is-active')}
              >
                <span className={classNames('sidebar-subject-tile', tintClass(subject.color), 'bg-tint', 'text-tint')}>
                  <SubjectIcon icon={subject.icon} size={13} />
                </span>
                <span className="sidebar-subject-name">{subject.name}</span>
              </Link>
            ))}
          </div>
        </div>
        <NavEntry to="/assignments" icon={SquareCheckBig} label="Opgaver" badge={assignmentCount} />
        <NavEntry to="/plan" icon={CalendarDays} label="Plan" />
        <NavEntry to="/terms" icon={BookA} label="Fagordbog" />
        <NavEntry to="/archive" icon={Archive} label="Arkiv" />
      </nav>
      <div className="sidebar-bottom">
        <NavEntry to="/settings" icon={Settings} label="Indstillinger" />
      </div>
    </aside>
  );
}
