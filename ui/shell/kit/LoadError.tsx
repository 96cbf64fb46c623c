// What a list or page shows when its read failed: what could not be read,
// the reason in the student's words and a way to try again; for a damaged
// database also the way forward the entry handed in (restoring a snapshot).
// A failed read is never drawn as an empty list.

import { CircleAlert, RotateCw } from 'lucide-react';
import { Button } from './Button';
import { isDamagedData, useDamagedDataHelp } from './damagedDataHelp';
import { errorText } from './errorText';
import { classNames } from './format';
import './loadError.css';

interface LoadErrorProps {
  /** What could not be read, as a heading: "Dine fag kunne ikke indlæses". */
  title: string;
  error: unknown;
  onRetry: () => void;
  /** The small form, for the sidebar and popups. */
  compact?: boolean;
}

export function LoadError({ title, error, onRetry, compact = false }: LoadErrorProps) {
  const Help = useDamagedDataHelp();
  // The small form has no room for it; the page beside it shows it.
  const help = Help && !compact && isDamagedData(error) ? <Help /> : null;
  return (
    <div className={classNames('load-error', compact && 'load-error-compact')} role="alert">
      <CircleAlert size={compact ? 16 : 22} className="load-error-icon" aria-hidden="true" />
      <div className="load-error-text">
        <p className="load-error-title">{title}</p>
        <p className="load-error-reason">{errorText(error)}</p>
      </div>
      <Button
        variant={compact ? 'ghost' : 'secondary'}
        size="sm"
        icon={<RotateCw size={14} aria-hidden="true" />}
        onClick={onRetry}
      >
        Prøv igen
      </Button>
      {help}
    </div>
  );
}
