// The strip above every page while an update waits to be installed.

import { Download } from 'lucide-react';
import { Button } from '../shell/kit/Button';
import { APP_NAME } from '../shell/kit/brand';
import { useUpdates } from './UpdatesProvider';
import './updates.css';

export function UpdateBanner() {
  const { state, bannerDismissed, openDialog, dismissBanner } = useUpdates();
  if (state.kind !== 'available' || bannerDismissed) return null;
  return (
    <div className="update-banner" role="status">
      <Download size={16} aria-hidden="true" />
      <span>
        {APP_NAME} {state.info.version} er klar til at blive installeret.
      </span>
      <Button size="sm" variant="soft" onClick={openDialog}>
        Se ændringer
      </Button>
      <Button size="sm" variant="ghost" onClick={dismissBanner}>
        Senere
      </Button>
    </div>
  );
}
