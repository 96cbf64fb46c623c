// The update section of the settings page: a check on request, the
// automatic check's switch, and when the last check ran.

import { AlertTriangle, Check, Loader2, RefreshCw } from 'lucide-react';
import { Button } from '../shell/kit/Button';
import { APP_VERSION } from '../shell/kit/brand';
import { MAKER_SITE, UPDATE_HOST } from './updates';
import { useUpdates } from './UpdatesProvider';
import './updates.css';

const LAST_CHECK_FORMAT = new Intl.DateTimeFormat('da-DK', {
  day: 'numeric',
  month: 'short',
  hour: '2-digit',
  minute: '2-digit',
});

function lastCheckText(lastCheck: string | null): string {
  if (!lastCheck) return '';
  const at = new Date(lastCheck);
  return Number.isNaN(at.getTime()) ? '' : `Sidst tjekket ${LAST_CHECK_FORMAT.format(at)}. `;
}

export function UpdateSettings() {
  const { state, autoCheck, setAutoCheck, lastCheck, check, openDialog } = useUpdates();
  if (state.kind === 'unavailable') {
    return (
      <p className="update-settings update-muted">
        Automatiske opdateringer er ikke slået til i denne version. Hent nye versioner fra {MAKER_SITE}.
      </p>
    );
  }
  const checking = state.kind === 'checking';
  return (
    <section className="update-settings" aria-label="Opdateringer">
      <div className="update-settings-row">
        <Button
          size="sm"
          onClick={() => check(true)}
          disabled={checking || state.kind === 'installing'}
          icon={
            checking ? (
              <Loader2 size={14} className="animate-spin" aria-hidden="true" />
            ) : (
              <RefreshCw size={14} aria-hidden="true" />
            )
          }
        >
          {checking ? 'Søger…' : 'Søg efter opdateringer'}
        </Button>
        {state.kind === 'uptodate' && (
          <span className="update-ok">
            <Check size={14} aria-hidden="true" />
            Du har den nyeste version ({APP_VERSION}).
          </span>
        )}
        {state.kind === 'available' && (
          <>
            <span>Version {state.info.version} er tilgængelig.</span>
            <Button size="sm" variant="primary" onClick={openDialog}>
              Se ændringer og installér
            </Button>
          </>
        )}
        {state.kind === 'error' && (
          <span className="update-alert" role="alert">
            <AlertTriangle size={14} aria-hidden="true" />
            {state.message}
          </span>
        )}
      </div>
      <label className="update-checkbox">
        <input type="checkbox" checked={autoCheck} onChange={(event) => setAutoCheck(event.target.checked)} />
        Søg automatisk efter opdateringer ved start
      </label>
      <p className="update-muted">
        {lastCheckText(lastCheck)}En kontrol henter kun en lille fil fra {UPDATE_HOST}. Der sendes ingen af dine data.
      </p>
    </section>
  );
}
