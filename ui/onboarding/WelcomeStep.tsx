// The guide's first page: a greeting on a fresh start, a short tour of what
// is new for a student who already has data.

import { APP_NAME, Mascot } from '../shell/kit/brand';
import { GuideStep } from './GuideStep';

export function WelcomeStep({ fresh, onNext }: { fresh: boolean; onNext: () => void }) {
  return (
    <GuideStep
      title={fresh ? 'Velkommen!' : `Nyt i ${APP_NAME}`}
      text={
        fresh
          ? `${APP_NAME} samler dine noter, opgaver og papirer ét sted – fra første skoledag til eksamen. Vi sætter det op på et par minutter, og du kan altid ændre det bagefter.`
          : 'Nu kan du vedhæfte lærerens papirer direkte på noter og opgaver, og teksten i fotos og indscannede PDF\'er kan søges frem. Her er en kort rundtur – dine noter er, som du forlod dem.'
      }
      onNext={onNext}
      nextLabel={fresh ? 'Kom i gang' : 'Vis mig det'}
    >
      <div className="guide-mascot">
        <Mascot size={150} />
      </div>
    </GuideStep>
  );
}
