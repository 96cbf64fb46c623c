// "Udseende": light, dark or the desktop's own appearance, applied on the click.

import { useState } from 'react';
import { Monitor, Moon, Sun, type LucideIcon } from 'lucide-react';
import { readTheme, setTheme, type Theme } from '../../shell/theme';
import { classNames } from '../../shell/kit/format';
import { useAction } from '../../shell/kit/useAction';
import { UserFacingError } from '../../data/failures';

export const THEME_NOT_STORED = 'Valget af udseende kunne ikke gemmes, fordi appens lokale lager ikke kan skrives. Det forrige valg gælder stadig.';

const CHOICES: ReadonlyArray<readonly [Theme, string, LucideIcon]> = [
  ['light', 'Lyst', Sun],
  ['dark', 'Mørkt', Moon],
  ['system', 'Følg systemet', Monitor],
];

export function ThemeChoice() {
  const [current, setCurrent] = useState<Theme>(readTheme);
  const runAction = useAction();

  const choose = runAction((theme: Theme) => {
    if (setTheme(theme)) {
      setCurrent(theme);
      return;
    }
    // Not stored: the choice would silently vanish at the next start, so the
    // previous one is put back and the student told why.
    setTheme(current);
    throw new UserFacingError(THEME_NOT_STORED);
  });

  return (
    <div className="settings-theme" role="group" aria-label="Udseende">
      {CHOICES.map(([theme, label, Icon]) => (
        <button
          key={theme}
          type="button"
          className={classNames('settings-theme-choice', current === theme && 'is-chosen')}
          aria-pressed={current === theme}
          onClick={() => void choose(theme)}
        >
          <Icon size={18} aria-hidden="true" />
          {label}
        </button>
      ))}
    </div>
  );
}
