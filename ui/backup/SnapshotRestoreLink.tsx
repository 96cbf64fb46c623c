// The way forward LoadError offers for a damaged database on the desktop:
// where snapshots exist, a link to the backup section, which restores one.
// Nothing is shown where there is no snapshot to go back to.

import { ArchiveRestore } from 'lucide-react';
import { useState } from 'react';
import { useLiveQuery } from '../data/useLiveQuery';
import { Button } from '../shell/kit/Button';
import { Modal } from '../shell/kit/Modal';
import { backupsSupported, listSnapshots, type BackupEntry } from './backup';
import { BackupSection } from './BackupSection';

export const RESTORE_LINK_TEXT = 'Gendan en sikkerhedskopi…';
export const RESTORE_LINK_HINT = 'Hjælper det ikke at prøve igen, kan du gendanne en sikkerhedskopi fra før skaden.';

export function SnapshotRestoreLink() {
  const supported = backupsSupported();
  const [open, setOpen] = useState(false);
  const snapshots = useLiveQuery<BackupEntry[]>(
    () => (supported ? listSnapshots() : Promise.resolve([])),
    [supported],
    { live: false },
  );
  if (!snapshots.data || snapshots.data.length === 0) return null;
  return (
    <div className="load-error-help">
      <p className="load-error-reason">{RESTORE_LINK_HINT}</p>
      <Button variant="soft" size="sm" icon={<ArchiveRestore size={14} aria-hidden="true" />} onClick={() => setOpen(true)}>
        {RESTORE_LINK_TEXT}
      </Button>
      <Modal open={open} onClose={() => setOpen(false)} title="Gendan en sikkerhedskopi" width="lg">
        <BackupSection />
      </Modal>
    </div>
  );
}
