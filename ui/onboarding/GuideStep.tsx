// The frame of one step of the guide: its title and text, the step's own
// content, and the row with "Tilbage" and the next button.

import type { ReactNode } from 'react';
import { Button } from '../shell/kit/Button';

export interface GuideStepProps {
  title: ReactNode;
  text: ReactNode;
  children?: ReactNode;
  /** Without it the step has no way back (the first step). */
  onBack?: () => void;
  onNext: () => void;
  nextLabel?: string;
  nextDisabled?: boolean;
}

export function GuideStep({ title, text, children, onBack, onNext, nextLabel = 'Næste', nextDisabled = false }: GuideStepProps) {
  return (
    <section className="guide-step">
      <h1 className="guide-step-title">{title}</h1>
      <p className="guide-step-text">{text}</p>
      {children && <div className="guide-step-body">{children}</div>}
      <div className="guide-step-actions">
        {onBack && (
          <Button variant="ghost" onClick={onBack}>
            Tilbage
          </Button>
        )}
        <Button variant="primary" className="guide-next" onClick={onNext} disabled={nextDisabled}>
          {nextLabel}
        </Button>
      </div>
    </section>
  );
}
