// What the window shows when the database cannot be opened or migrated.
// Nothing else is mounted then (no providers, no toasts), so nothing can
// touch the data; a restore of a snapshot or a backup file is offered here,
// unless the file is from a newer version, which must stay as it is.

import { useEffect, useState } from 'react';
import { DatabaseTooNewError } from '../data/migrations';
import { SCHEMA_VERSION } from '../data/schema';
import { APP_NAME, BrandMark } from '../shell/kit/brand';
import { Button } from '../shell/kit/Button';
import { errorText } from '../shell/kit/errorText';
import {
  backupsSupported,
  listSnapshots,
  restoreFromFile,
  restoreSnapshot,
  snapshotLabel,
  snapshotTime,
  type BackupEntry,
} from './backup';
import './backup.css';

export function StartupFailure({ error }: { error: Error }) {
  const tooNew = error instanceof DatabaseTooNewError;
  const offerRestore = backupsSupported() && !tooNew;
  const [snapshots, setSnapshots] = useState<BackupEntry[] | null>(null);
  const [selected, setSelected] = useState<string | null>(null);
  const [message, setMessage] = useState('');

  useEffect(() => {
    if (!offerRestore) return;
    listSnapshots().then(setSnapshots, (failure: unknown) => {
      console.error(failure);
      setMessage(errorText(failure));
    });
  }, [offerRestore]);

  const act = async (work: () => Promise<unknown>) => {
    setMessage('');
    try {
      await work();
    } catch (failure) {
      console.error(failure);
      setMessage(errorText(failure));
    }
  };

  return (
    <div className="startup-failure" role="alert">
      <BrandMark size={56} />
      <h1 className="startup-failure-title">
        {tooNew
          ? `Dine data er gemt af en nyere version af ${APP_NAME}`
          : `${APP_NAME} kunne ikke åbne din lokale database`}
      </h1>
      {/* The host opens a newer file read-only, so "nothing changed" holds. */}
      <p>
        {tooNew
          ? 'Opdatér appen til den nyeste version for at åbne dem. Intet er ændret eller slettet.'
          : offerRestore
            ? 'Dine data er ikke slettet. Prøv at genstarte appen. Hvis det ikke hjælper, kan du gendanne en sikkerhedskopi herunder.'
            : 'Dine data er ikke slettet. Prøv at genstarte appen.'}
      </p>
      <code className="page-crash-message">{errorText(error)}</code>

      {offerRestore && (
        <div className="startup-restore">
          <h2 className="backup-heading">Gendan</h2>
          {snapshots && snapshots.length > 0 && (
            <ul className="backup-list">
              {snapshots.map((entry) => (
                <li key={entry.name} className="backup-list-row">
                  <span>
                    {snapshotTime(entry)} <span className="backup-muted">· {snapshotLabel(entry.reason)}</span>
                  </span>
                  {selected === entry.name ? (
                    <Button
                      variant="primary"
                      size="sm"
                      onClick={() => act(() => restoreSnapshot(entry.name, SCHEMA_VERSION))}
                    >
                      Bekræft og genstart
                    </Button>
                  ) : (
                    <Button size="sm" onClick={() => act(async () => setSelected(entry.name))}>
                      Gendan
                    </Button>
                  )}
                </li>
              ))}
            </ul>
          )}
          {snapshots && snapshots.length === 0 && (
            <p className="backup-muted">Der er ingen automatiske sikkerhedskopier på denne computer.</p>
          )}
          <div>
            <Button onClick={() => act(() => restoreFromFile(SCHEMA_VERSION))}>Gendan fra backupfil…</Button>
          </div>
          <p className="backup-muted">De data, der er der nu, gemmes først som en sikkerhedskopi (“Før gendannelse”).</p>
          {message && <p className="backup-danger">{message}</p>}
        </div>
      )}
    </div>
  );
}
