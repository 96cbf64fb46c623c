// The Danish date input for due dates and plan dates. The owner holds an ISO
// date or the empty text, and hears only finished dates: while typing, a date
// written out to its four-digit year; on leaving the field or Enter, any text
// that parses; and the empty text when the field is emptied on purpose. A
// half-typed "20.12.20" would otherwise be saved as 2020 on its way to 2026,
// and a text that does not parse would leave the field showing one date while
// the owner keeps another: the error line says which date still holds.

import { useEffect, useId, useRef, useState } from 'react';
import { CalendarDays, X } from 'lucide-react';
import { formatDanishDate, parseDanishDate, parseFinishedDanishDate } from './dateText';
import { classNames } from './kit/format';

export interface DateFieldProps {
  value: string;
  onChange: (iso: string) => void;
  label?: string;
  compact?: boolean;
}

export function DateField({ value, onChange, label = 'Dato', compact = false }: DateFieldProps) {
  const [text, setText] = useState(() => formatDanishDate(value));
  const [touched, setTouched] = useState(false);
  // What the owner holds as far as the field knows: the last value reported or
  // received. A new value that differs from it came from outside.
  const known = useRef(value);
  const errorId = useId();

  useEffect(() => {
    if (value === known.current) return;
    known.current = value;
    setText((current) => (parseDanishDate(current) === value ? current : formatDanishDate(value)));
    setTouched(false);
  }, [value]);

  const invalid = touched && text.trim() !== '' && parseDanishDate(text) === null;

  const report = (iso: string) => {
    if (iso === known.current) return;
    known.current = iso;
    onChange(iso);
  };

  const type = (next: string) => {
    setText(next);
    if (next.trim() === '') setTouched(false);
    const finished = parseFinishedDanishDate(next);
    if (finished !== null) report(finished);
  };

  const settle = () => {
    setTouched(true);
    if (text.trim() === '') {
      report('');
      return;
    }
    const parsed = parseDanishDate(text);
    if (parsed === null) return;
    setText(formatDanishDate(parsed));
    report(parsed);
  };

  const clear = () => {
    setText('');
    setTouched(false);
    report('');
  };

  return (
    <div className={classNames('date-field', compact && 'date-field-compact')}>
      <div className={classNames('date-field-frame', invalid && 'is-invalid')}>
        <input
          className="date-field-input"
          value={text}
          placeholder="dd.mm.åååå"
          inputMode="numeric"
          maxLength={12}
          autoComplete="off"
          aria-label={label}
          aria-invalid={invalid || undefined}
          aria-describedby={invalid ? errorId : undefined}
          onChange={(event) => type(event.target.value)}
          onBlur={settle}
          onKeyDown={(event) => {
            if (event.key === 'Enter') settle();
          }}
        />
        {text !== '' && (
          <button type="button" className="date-field-clear" title="Fjern dato" aria-label="Fjern dato" onClick={clear}>
            <X size={compact ? 12 : 14} />
          </button>
        )}
        <span className="date-field-picker" title="Vælg i kalender">
          <CalendarDays size={compact ? 14 : 16} aria-hidden="true" />
          <input
            type="date"
            tabIndex={-1}
            aria-label={`${label} — vælg i kalender`}
            value={value}
            onClick={(event) => {
              // A click anywhere on the icon opens the calendar, not just on the engine's own button.
              try {
                event.currentTarget.showPicker();
              } catch {
                // Engines without showPicker open it themselves on their button.
              }
            }}
            onChange={(event) => {
              const picked = event.target.value;
              setText(formatDanishDate(picked));
              setTouched(false);
              report(picked);
            }}
          />
        </span>
      </div>
      {invalid && (
        <p id={errorId} className="date-field-error" role="alert">
          <span>Skriv datoen som dd.mm.åååå, fx 20.12.2026</span>
          <span className="date-field-kept">
            {value === '' ? 'Datoen er ikke ændret – der er stadig ingen dato.' : `Datoen er ikke ændret – den er stadig ${formatDanishDate(value)}.`}
          </span>
        </p>
      )}
    </div>
  );
}
