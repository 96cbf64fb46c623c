// The interface's entry. The theme is settled before React draws anything, so
// the very first frame already has the right colours.

import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import './fonts';
import './index.css';
import './shell/kit/kit.css';
import './shell/layout.css';
import { App } from './App';
import { autoBackup } from './backup/autoBackup';
import { getDriver, setBeforeMigration } from './data/driver';
import { exposeForAutomation } from './shell/automationHooks';
import { startCloseGuard } from './shell/closeGuard';
import { applyTheme, followSystemTheme, readTheme } from './shell/theme';

followSystemTheme();
applyTheme(readTheme());

// The data layer knows nothing of backups: the desktop's start-up snapshot,
// taken before any migration, is handed in before anything opens the database.
setBeforeMigration(autoBackup);
// Opened now rather than from App's first effect, which waits for the first
// frame; App answers the same shared promise (and shows its failure).
getDriver().catch(() => undefined);

// Before rendering and not awaited: a quit during start-up still finds the
// guard, and a guard that cannot be installed never holds up the interface.
startCloseGuard();
// Only under WebDriver: the desktop tests reach the autosave through it.
exposeForAutomation();

// Drawn at once rather than scheduled, so the mark below follows a frame
// that holds the first screen.
const root = createRoot(document.getElementById('root')!);
flushSync(() =>
  root.render(
    <StrictMode>
      <App />
    </StrictMode>,
  ),
);

// The desktop tests and the start-up benchmark wait for this mark: the first
// screen (the loading mark or the ready frame) has been painted. A task
// queued from the frame callback runs after that frame's paint; the timer
// covers a web view that draws no frames while hidden.
const markRendered = () => {
  document.documentElement.dataset.rendered = 'true';
};
requestAnimationFrame(() => setTimeout(markRendered, 0));
setTimeout(markRendered, 1000);
