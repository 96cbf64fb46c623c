// The education switcher in the top bar: shows the active education and
// year, and in its popup switches year or education, or adds a new one.

import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { Check, ChevronDown, Plus } from 'lucide-react';
import { setActiveEducation, setActiveYear } from '../data/activeContext';
import { listEducations } from '../data/educations';
import { useLiveQuery } from '../data/useLiveQuery';
import { listYears } from '../data/years';
import { useActiveContext } from './ActiveContext';
import { Avatar } from './Avatar';
import { useCreateDialogs } from './kit/createDialogs';
import { classNames } from './kit/format';
import { LoadError } from './kit/LoadError';
import { useAction } from './kit/useAction';
import { usePromptNewYear } from './kit/usePromptNewYear';

async function loadEducationsAndYears() {
  const [educations, years] = await Promise.all([listEducations(), listYears()]);
  return { educations, years };
}

export function ContextSwitcher() {
  const { education, year } = useActiveContext();
  const [open, setOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const create = useCreateDialogs();
  const promptNewYear = usePromptNewYear();
  const action = useAction();
  const navigate = useNavigate();
  const { data, error, reload } = useLiveQuery(loadEducationsAndYears, [], { tables: ['education', 'school_year'] });

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: MouseEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    document.addEventListener('mousedown', onPointer);
    window.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPointer);
      window.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const choose = (run: () => void) => () => {
    setOpen(false);
    run();
  };

  const yearsOfActive = data?.years.filter((y) => y.education_id === education?.id) ?? [];
  const others = data?.educations.filter((e) => e.id !== education?.id) ?? [];
  // A failed read shows its reason, never an education without its years.
  const listed = !error;
  const subline = year ? year.name : education ? 'Intet skoleår' : 'Tilføj din første';

  return (
    <div className="switcher" ref={rootRef}>
      <button
        type="button"
        className="switcher-button"
        title="Skift uddannelse"
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        {education ? (
          <Avatar name={education.name} />
        ) : (
          <span className="switcher-plus-tile">
            <Plus size={16} aria-hidden="true" />
          </span>
        )}
        <span className="switcher-text">
          <span className="switcher-name">{education?.name ?? 'Ingen uddannelse'}</span>
          <span className="switcher-year">{subline}</span>
        </span>
        <ChevronDown size={16} className={classNames('switcher-chevron', open && 'is-open')} aria-hidden="true" />
      </button>
      {open && (
        <div className="switcher-popup animate-pop-in" role="dialog" aria-label="Skift uddannelse">
          {error && <LoadError compact title="Uddannelserne kunne ikke indlæses" error={error} onRetry={reload} />}
          {listed && education && (
            <div className="switcher-active">
              <Avatar name={education.name} size={56} />
              <div className="switcher-active-text">
                <div className="switcher-active-name">{education.name}</div>
                <div className="switcher-active-line">
                  Aktiv uddannelse{education.archived_at ? ' · arkiveret' : ''}
                </div>
              </div>
              <div className="switcher-chips">
                {yearsOfActive.map((y) => {
                  const active = y.id === year?.id;
                  return (
                    <button
                      key={y.id}
                      type="button"
                      className={classNames('chip', active && 'is-active', y.archived_at && 'is-faded')}
                      aria-pressed={active}
                      onClick={choose(() => void action(setActiveYear)(y.id))}
                    >
                      {active && <Check size={13} aria-hidden="true" />}
                      {y.name}
                    </button>
                  );
                })}
                <button
                  type="button"
                  className="chip chip-dashed"
                  onClick={choose(() => void promptNewYear(education.id, education.name))}
                >
                  + Skoleår
                </button>
              </div>
            </div>
          )}
          {listed && education && others.length > 0 && <div className="switcher-divider" role="separator" />}
          {listed && others.length > 0 && (
            <div className="switcher-others">
              <div className="switcher-heading">Skift uddannelse</div>
              {others.map((other) => (
                <button
                  key={other.id}
                  type="button"
                  className="switcher-row"
                  onClick={choose(
                    () =>
                      void action(async () => {
                        await setActiveEducation(other.id);
                        navigate('/');
                      }, `Skiftet til ${other.name}`)(),
                  )}
                >
                  <Avatar name={other.name} />
                  <span className="switcher-row-name">{other.name}</span>
                  {other.archived_at && <span className="switcher-row-archived">Arkiveret</span>}
                </button>
              ))}
            </div>
          )}
          {/* A line only between sections: with no education the popup opens with the footer itself. */}
          {(error || education || others.length > 0) && <div className="switcher-divider" role="separator" />}
          <div className="switcher-footer">
            <button type="button" className="switcher-row" onClick={choose(() => create?.newEducation())}>
              Tilføj uddannelse
            </button>
            <button type="button" className="switcher-row" onClick={choose(() => navigate('/educations'))}>
              Administrér uddannelser
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
