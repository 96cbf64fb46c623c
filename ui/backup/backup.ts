// The interface's side of snapshots, full backups and restores: labels and
// wrappers around the host's commands with their native dialogs. A restore
// that the host staged never answers: the host flushes the page through the
// exit handshake and starts again over the restored data.

import { exportDatabaseJson as exportTables } from '../data/backupData';
import { inDesktopShell, invoke } from '../shell/ipc/ipc';
import { APP_NAME, APP_VERSION } from '../shell/kit/brand';

export { APP_VERSION };

export const BACKUP_EXTENSION = 'tavrun';

const BACKUP_FILTERS = [{ name: 'TAVRUN-backup', extensions: [BACKUP_EXTENSION] }];

/** One snapshot as the host lists it (newest first). */
export interface BackupEntry {
  name: string;
  created: number;
  reason: string;
  size: number;
}

export const SNAPSHOT_LABEL: Record<string, string> = {
  daily: 'Automatisk',
  manual: 'Manuel',
  'pre-migration': 'Før opdatering',
  'pre-update': 'Før programopdatering',
  'pre-restore': 'Før gendannelse',
};

/** The label of a reason; one we do not know is shown as it is. */
export function snapshotLabel(reason: string): string {
  return Object.hasOwn(SNAPSHOT_LABEL, reason) ? SNAPSHOT_LABEL[reason] : reason;
}

export function snapshotTime(entry: Pick<BackupEntry, 'created'>): string {
  return new Date(entry.created * 1000).toLocaleString('da-DK', {
    day: 'numeric',
    month: 'short',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
  });
}

/** Today's date in UTC as YYYY-MM-DD, for file names. */
export function utcDate(now: Date = new Date()): string {
  return now.toISOString().slice(0, 10);
}

export function backupsSupported(): boolean {
  return inDesktopShell();
}

export function listSnapshots(): Promise<BackupEntry[]> {
  return invoke<BackupEntry[]>('backup_list');
}

/** A manual snapshot; null when there is no database to copy yet. */
export function snapshotNow(): Promise<BackupEntry | null> {
  return invoke<BackupEntry | null>('backup_snapshot');
}

/** Asks where to save a full backup and writes it; null when the dialog was cancelled. */
export async function exportBackupFile(now: Date = new Date()): Promise<string | null> {
  const dest = await invoke<string | null>('plugin:dialog|save', {
    title: 'Gem fuld backup',
    defaultPath: `tavrun-backup-${utcDate(now)}.${BACKUP_EXTENSION}`,
    filters: BACKUP_FILTERS,
  });
  if (typeof dest !== 'string') return null;
  await invoke('backup_export', { dest, appVersion: APP_VERSION });
  return dest;
}

/** Asks for a backup file and stages it; false when nothing was chosen. Never resolves once staged. */
export async function restoreFromFile(maxSchema: number): Promise<boolean> {
  const src = await invoke<unknown>('plugin:dialog|open', {
    title: 'Vælg backupfil',
    multiple: false,
    directory: false,
    filters: BACKUP_FILTERS,
  });
  if (typeof src !== 'string') return false;
  await invoke('backup_restore_file', { src, maxSchema });
  return true;
}

export async function restoreSnapshot(name: string, maxSchema: number): Promise<void> {
  await invoke('backup_restore_snapshot', { name, maxSchema });
}

/** The readable export of all tables, as this app and version. */
export function exportDatabaseJson(now?: Date): Promise<string> {
  return exportTables({ app: APP_NAME, appVersion: APP_VERSION }, now);
}
