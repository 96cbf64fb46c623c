// The interface's entry. The theme is settled before React draws anything, so
// the very first frame already has the right colours. It is kept small: it
// starts the database opening and the first screen's reads, and only then
// loads React and the screens, which run while the host answers.

import './fonts';
import './index.css';
import './shell/kit/kit.css';
import './shell/layout.css';
import { autoBackup } from './backup/autoBackup';
import { setBeforeMigration } from './data/driver';
import { exposeForAutomation } from './automationHooks';
import { startCloseGuard } from './shell/closeGuard';
import { startHostFileDrops } from './shell/hostFileDrops';
import { applyTheme, followSystemTheme, readTheme } from './shell/theme';
import { startRead } from './startRead';

applyTheme(readTheme());
// Not awaited: the first frame uses the media query until the host answers.
void followSystemTheme();

// The data layer knows nothing of backups: the desktop's start-up snapshot,
// taken before any migration, is handed in before anything opens the database.
setBeforeMigration(autoBackup);
// Started now rather than from App's first effect, which waits for the
// interface's code and its first frame; App answers the same shared promise
// (and shows its failure).
startRead().catch(() => undefined);

// Before rendering and not awaited: a quit during start-up still finds the
// guard, and a guard that cannot be installed never holds up the interface.
startCloseGuard();
// Files dropped from another program reach the page through the host alone.
void startHostFileDrops();
// Only under WebDriver: the desktop tests reach the autosave through it.
exposeForAutomation();

import('./mountApp').then(
  ({ mountApp }) => mountApp(),
  (error: unknown) => {
    console.error(error);
    document.getElementById('root')!.textContent = `Appen kunne ikke indlæses: ${String(error)}`;
  },
);
