import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

import { exposeForAutomation } from './shell/automationHooks';
import { startCloseGuard } from './shell/closeGuard';

// Placeholder root until the interface's start-up order is in place.
function Root() {
  return (
    <main style={{ fontFamily: 'system-ui, sans-serif', padding: 32 }}>
      <h1>TAVRUN</h1>
      <p>Offline studie- og videnapp</p>
    </main>
  );
}

// Before rendering and not awaited: a quit during start-up still finds the
// guard, and a guard that cannot be installed never holds up the interface.
startCloseGuard();
exposeForAutomation();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root />
  </StrictMode>,
);
document.documentElement.dataset.rendered = 'true';
