// What is new in the update, and its installation with visible progress.
// While it installs, the dialog cannot be closed.

import { AlertTriangle, Download, Loader2, RefreshCw } from 'lucide-react';
import { Button } from '../shell/kit/Button';
import { APP_NAME } from '../shell/kit/brand';
import { formatBytes } from '../shell/kit/format';
import { Modal } from '../shell/kit/Modal';
import { cleanNotes, downloadPercent, PHASE_LABEL, type UpdateState } from './updates';
import { useUpdates } from './UpdatesProvider';
import './updates.css';

/** "5.0 MB af 50.0 MB · 10 %", the bytes alone without a total, nothing before the first byte. */
export function sizeLine(downloaded: number, total: number | null): string {
  if (total !== null && total !== undefined) {
    const percent = downloadPercent(downloaded, total);
    return `${formatBytes(downloaded)} af ${formatBytes(total)}${percent === null ? '' : ` · ${percent} %`}`;
  }
  return downloaded > 0 ? formatBytes(downloaded) : '';
}

function Progress({ state }: { state: Extract<UpdateState, { kind: 'installing' }> }) {
  const percent = downloadPercent(state.downloaded, state.total);
  const size = sizeLine(state.downloaded, state.total);
  return (
    <div className="update-progress" aria-live="polite">
      <span className="update-progress-label">
        <Loader2 size={16} className="animate-spin" aria-hidden="true" />
        {PHASE_LABEL[state.phase]}
      </span>
      <div
        className="update-bar"
        role="progressbar"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent ?? undefined}
      >
        {percent === null ? (
          <div className="update-bar-fill is-pulsing" />
        ) : (
          <div className="update-bar-fill" style={{ width: `${percent}%` }} />
        )}
      </div>
      {size && <span className="update-size">{size}</span>}
    </div>
  );
}

export function UpdateDialog() {
  const { state, dialogOpen, closeDialog, dismissBanner, install } = useUpdates();
  const info =
    state.kind === 'available' || state.kind === 'installing' || state.kind === 'error' ? state.info : undefined;
  if (!info) return null;
  const installing = state.kind === 'installing';
  const notes = cleanNotes(info.notes);

  const footer = installing ? (
    <span className="update-muted">Luk ikke appen under opdateringen.</span>
  ) : (
    <>
      <Button
        variant="ghost"
        onClick={() => {
          dismissBanner();
          closeDialog();
        }}
      >
        Senere
      </Button>
      <Button
        variant="primary"
        onClick={install}
        icon={state.kind === 'error' ? <RefreshCw size={16} aria-hidden="true" /> : <Download size={16} aria-hidden="true" />}
      >
        {state.kind === 'error' ? 'Prøv igen' : 'Installér og genstart'}
      </Button>
    </>
  );

  return (
    <Modal
      open={dialogOpen}
      onClose={() => {
        if (!installing) closeDialog();
      }}
      title={`${APP_NAME} ${info.version}`}
      description={`Du har version ${info.currentVersion}.`}
      footer={footer}
    >
      <h3 className="update-notes-heading">Det nye</h3>
      {/* Plain text: the notes come from the feed and are never read as markup. */}
      <div className="update-notes">{notes || 'Ingen ændringsbeskrivelse til denne version.'}</div>
      <p className="update-promise">
        Dine noter, opgaver og filer ligger uden for appen og bevares. {APP_NAME} tager en sikkerhedskopi af dine data
        lige før installationen, og opdateringen installeres kun, hvis dens digitale signatur er gyldig.
      </p>
      {state.kind === 'installing' && <Progress state={state} />}
      {state.kind === 'error' && (
        <p className="update-alert" role="alert">
          <AlertTriangle size={16} aria-hidden="true" />
          {state.message}
        </p>
      )}
    </Modal>
  );
}
