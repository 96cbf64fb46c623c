// The backup section of the settings page: a full backup to a file, a
// restore from one, the snapshots on this computer with a restore each, a
// snapshot now, and the readable JSON export (the only part in the preview).
// Failures go through useAction, the one error path.

import { useState } from 'react';
import { ArchiveRestore, Download, FileDown, FileUp, History, ShieldCheck } from 'lucide-react';
import { UserFacingError } from '../data/failures';
import { SCHEMA_VERSION } from '../data/schema';
import { useLiveQuery } from '../data/useLiveQuery';
import { invoke } from '../shell/ipc/ipc';
import { APP_NAME } from '../shell/kit/brand';
import { downloadInBrowser } from '../shell/kit/browserDownload';
import { Button } from '../shell/kit/Button';
import { useDialogs } from '../shell/kit/dialogs';
import { errorText } from '../shell/kit/errorText';
import { formatBytes } from '../shell/kit/format';
import { PageSpinner } from '../shell/kit/page';
import { useToast } from '../shell/kit/toast';
import { useAction } from '../shell/kit/useAction';
import {
  backupsSupported,
  exportBackupFile,
  exportDatabaseJson,
  listSnapshots,
  restoreFromFile,
  restoreSnapshot,
  snapshotLabel,
  snapshotNow,
  snapshotTime,
  utcDate,
  type BackupEntry,
} from './backup';
import './backup.css';

export const RESTORE_EXPLANATION = `${APP_NAME} genstarter og åbner de gendannede data. Det, du har nu, gemmes først som en sikkerhedskopi (“Før gendannelse”), så du kan fortryde.`;
export const NO_DATABASE_YET = 'Der er endnu ingen data at tage en sikkerhedskopi af.';

export function BackupSection() {
  const supported = backupsSupported();
  const [running, setRunning] = useState<string | null>(null);
  const [refresh, setRefresh] = useState(0);
  const toast = useToast();
  const { confirm } = useDialogs();
  const runAction = useAction();
  const snapshots = useLiveQuery<BackupEntry[]>(
    () => (supported ? listSnapshots() : Promise.resolve([])),
    [supported, refresh],
    { live: false },
  );

  const run = (key: string, work: () => Promise<void>) =>
    runAction(async () => {
      setRunning(key);
      try {
        await work();
      } finally {
        setRunning(null);
      }
    })();
  const busy = running !== null;

  const exportJson = () =>
    run('json', async () => {
      const name = `tavrun-data-${utcDate()}.json`;
      const text = await exportDatabaseJson();
      if (supported) {
        await invoke('plugin:fs|write_text_file', { path: name, contents: text, baseDir: 'download' });
        toast(`Gemt i Overførsler: ${name}`);
      } else {
        downloadInBrowser(new Blob([text], { type: 'application/json' }), name);
        toast('Eksport hentet');
      }
    });

  if (!supported) {
    return (
      <section className="backup-section">
        <p className="backup-muted">
          Sikkerhedskopier og gendannelse findes i desktop-appen. I browser-forhåndsvisningen kan du eksportere data som
          JSON.
        </p>
        <div>
          <Button icon={<Download size={16} />} disabled={busy} onClick={exportJson}>
            Eksportér som JSON
          </Button>
        </div>
      </section>
    );
  }

  const restoreListed = (entry: BackupEntry) =>
    run(`restore-${entry.name}`, async () => {
      const yes = await confirm({
        title: `Gendan data fra ${snapshotTime(entry)}?`,
        body: RESTORE_EXPLANATION,
        confirmLabel: 'Gendan og genstart',
      });
      if (yes) await restoreSnapshot(entry.name, SCHEMA_VERSION);
    });

  const restoreFile = () =>
    run('restore-file', async () => {
      const yes = await confirm({
        title: 'Gendan fra backupfil?',
        body: `Du vælger filen i næste trin. ${RESTORE_EXPLANATION}`,
        confirmLabel: 'Vælg fil',
      });
      if (yes) await restoreFromFile(SCHEMA_VERSION);
    });

  const saveFull = () =>
    run('export', async () => {
      const path = await exportBackupFile();
      if (path) toast(`Fuld backup gemt i ${path}`);
    });

  const takeNow = () =>
    run('snapshot', async () => {
      const made = await snapshotNow();
      setRefresh((n) => n + 1);
      // No database file yet: nothing was copied, so no success is claimed.
      if (!made) throw new UserFacingError(NO_DATABASE_YET);
      toast('Sikkerhedskopi taget');
    });

  return (
    <section className="backup-section">
      <div className="backup-info">
        <ShieldCheck size={18} aria-hidden="true" />
        <p>
          {APP_NAME} tager automatisk en sikkerhedskopi af dine data hver dag og altid før en opdatering ændrer databasen.
          Slettede filer gemmes i 30 dage, så en gendannelse også får dem med.
        </p>
      </div>

      <div>
        <h3 className="backup-heading">Fuld backup</h3>
        <p>
          Én fil med alle noter, opgaver og vedhæftede filer. Gem den et sikkert sted, eller brug den til at flytte til en
          ny computer.
        </p>
        <div className="backup-actions">
          <Button variant="primary" icon={<FileDown size={16} />} disabled={busy} onClick={saveFull}>
            {running === 'export' ? 'Gemmer backup…' : 'Gem fuld backup…'}
          </Button>
          <Button icon={<FileUp size={16} />} disabled={busy} onClick={restoreFile}>
            Gendan fra backupfil…
          </Button>
        </div>
      </div>

      <div>
        <div className="backup-row-header">
          <h3 className="backup-heading">Sikkerhedskopier på denne computer</h3>
          <Button size="sm" icon={<History size={14} />} disabled={busy} onClick={takeNow}>
            Tag en nu
          </Button>
        </div>
        {snapshots.error ? (
          <p className="backup-danger" role="alert">
            Sikkerhedskopierne kunne ikke læses: {errorText(snapshots.error)}
          </p>
        ) : snapshots.loading || !snapshots.data ? (
          <PageSpinner />
        ) : snapshots.data.length === 0 ? (
          <p className="backup-muted">Ingen endnu — den første tages automatisk ved næste start.</p>
        ) : (
          <ul className="backup-list">
            {snapshots.data.map((entry) => (
              <li key={entry.name} className="backup-list-row">
                <div>
                  <div className="backup-list-time">{snapshotTime(entry)}</div>
                  <div className="backup-muted">
                    {snapshotLabel(entry.reason)} · {formatBytes(entry.size)}
                  </div>
                </div>
                <Button
                  variant="ghost"
                  size="sm"
                  icon={<ArchiveRestore size={14} />}
                  disabled={busy}
                  onClick={() => restoreListed(entry)}
                >
                  Gendan
                </Button>
              </li>
            ))}
          </ul>
        )}
      </div>

      <div className="backup-footer">
        <Button variant="ghost" size="sm" icon={<Download size={14} />} disabled={busy} onClick={exportJson}>
          Eksportér data som JSON (læsbart format, uden filer)
        </Button>
      </div>
    </section>
  );
}
