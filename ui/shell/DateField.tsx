// The Danish date input for due dates and plan dates. The owner holds an ISO
// date or the empty text. While the student is still typing a date that does
// not parse yet, the owner hears nothing: reporting "no date" on every such
// keystroke would let an autosave erase a stored due date. The owner hears
// the empty text only when the field is emptied on purpose.

import { useEffect, useId, useState } from 'react';
import { CalendarDays, X } from 'lucide-react';
import { formatDanishDate, parseDanishDate } from './dateText';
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
  const errorId = useId();

  useEffect(() => {
    setText((current) => ((parseDanishDate(current) ?? '') === value ? current : formatDanishDate(value)));
  }, [value]);

  const invalid = touched && text.trim() !== '' && parseDanishDate(text) === null;

  const type = (next: string) => {
    setText(next);
    if (next.trim() === '') {
      setTouched(false);
      onChange('');
      return;
    }
    const parsed = parseDanishDate(next);
    if (parsed !== null && parsed !== value) onChange(parsed);
  };

  const settle = () => {
    setTouched(true);
    const parsed = parseDanishDate(text);
    if (parsed !== null) setText(formatDanishDate(parsed));
  };

  const clear = () => {
    setText('');
    setTouched(false);
    onChange('');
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
              onChange(picked);
            }}
          />
        </span>
      </div>
      {invalid && (
        <p id={errorId} className="date-field-error" role="alert">
          Skriv datoen som dd.mm.åååå, fx 20.12.2026
        </p>
      )}
    </div>
  );
}
