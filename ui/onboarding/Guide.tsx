// The guide over the whole window: the brand, "Spring guiden over", the
// progress over four steps and the current step. Finishing, by skipping or
// by the last step's button, stores that the guide is done and goes home.

import { useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useNavigate } from 'react-router-dom';
import { setSetting } from '../data/settings';
import { APP_NAME, BrandMark } from '../shell/kit/brand';
import { Button } from '../shell/kit/Button';
import { classNames } from '../shell/kit/format';
import { keepTabInside } from '../shell/kit/Modal';
import { useAction } from '../shell/kit/useAction';
import { ImportDialog } from '../import/ImportDialog';
import { EducationStep } from './EducationStep';
import { GUIDE_KEY, GUIDE_STEPS } from './guideTexts';
import { ReadyStep } from './ReadyStep';
import { SubjectsStep } from './SubjectsStep';
import { WelcomeStep } from './WelcomeStep';
import './guide.css';

function Progress({ step }: { step: number }) {
  const label = `Trin ${step + 1} af ${GUIDE_STEPS.length}`;
  return (
    <div
      className="guide-progress"
      role="progressbar"
      aria-label={label}
      aria-valuemin={1}
      aria-valuemax={GUIDE_STEPS.length}
      aria-valuenow={step + 1}
      aria-valuetext={label}
    >
      {GUIDE_STEPS.map((name, at) => (
        <span key={name} className={classNames('guide-progress-segment', at <= step && 'guide-progress-done')} />
      ))}
    </div>
  );
}

export interface GuideProps {
  /** No education existed when the guide was drawn: greet instead of showing what is new. Kept for the guide's whole run. */
  fresh: boolean;
}

export function Guide({ fresh: freshAtStart }: GuideProps) {
  const [fresh] = useState(freshAtStart);
  const [step, setStep] = useState(0);
  const [importing, setImporting] = useState(false);
  const card = useRef<HTMLDivElement>(null);
  const navigate = useNavigate();
  const runAction = useAction();
  const next = () => setStep((at) => Math.min(at + 1, GUIDE_STEPS.length - 1));
  const back = () => setStep((at) => Math.max(at - 1, 0));

  const storeDone = runAction(async () => {
    await setSetting(GUIDE_KEY, 'done');
    return true;
  });
  async function finish() {
    if (await storeDone()) navigate('/');
  }

  return createPortal(
    <div className="guide-layer" role="dialog" aria-modal="true" aria-label="Guide">
      {/* Modal: Tab goes round the card, never to the page underneath. */}
      <div ref={card} className="guide-card" tabIndex={-1} onKeyDown={(event) => keepTabInside(event, card.current, '.guide-card')}>
        <header className="guide-header">
          <span className="guide-brand">
            <BrandMark size={30} />
            <span>{APP_NAME}</span>
          </span>
          <Button size="sm" variant="ghost" onClick={() => void finish()}>
            Spring guiden over
          </Button>
        </header>
        <Progress step={step} />
        {step === 0 && <WelcomeStep fresh={fresh} onNext={next} />}
        {step === 1 && <EducationStep onBack={back} onNext={next} />}
        {step === 2 && <SubjectsStep onBack={back} onNext={next} onImport={() => setImporting(true)} />}
        {step === 3 && <ReadyStep onBack={back} onFinish={() => void finish()} />}
      </div>
      {/* A dialog, so it opens above the guide's layer. */}
      {importing && <ImportDialog onClose={() => setImporting(false)} />}
    </div>,
    document.body,
  );
}
