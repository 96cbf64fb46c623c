// What a list or page shows when its read failed: what could not be read,
// the reason in the student's words and a way to try again. A failed read is
// never drawn as an empty list.

import { CircleAlert, RotateCw } from 'lucide-react';
import { Button } from './Button';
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
    </div>
  );
}
