// The automatic snapshot asked of the host on every desktop start, before the
// schema is migrated: a pre-migration copy when a migration is pending,
// otherwise the daily one when it is due (the host decides). A snapshot is a
// safety net, never a reason to keep the student out of the app, so this
// never fails: an older host without the command only costs a console line.

import { invoke } from '../shell/ipc/ipc';

export async function autoBackup(pendingMigration: boolean): Promise<void> {
  try {
    await invoke('backup_auto', { pendingMigration });
  } catch (error) {
    console.error('Automatic backup failed', error);
  }
}
