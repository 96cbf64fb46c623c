// The automatic snapshot request: what reaches the host, and that a failing
// or missing command only logs.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, removeTestBridge } from '../shell/ipc/testBridge';
import { autoBackup } from './autoBackup';

afterEach(() => {
  removeTestBridge();
  vi.restoreAllMocks();
});

describe('autoBackup', () => {
  it.each([true, false])('asks backup_auto with pendingMigration %s', async (pendingMigration) => {
    const invoke = installTestBridge();
    await autoBackup(pendingMigration);
    expect(invoke).toHaveBeenCalledWith('backup_auto', { pendingMigration });
  });

  it('resolves and logs when the host refuses or the shell is not there', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    installTestBridge({
      backup_auto: () => {
        throw 'Ukendt kommando: backup_auto';
      },
    });
    await expect(autoBackup(true)).resolves.toBeUndefined();
    removeTestBridge();
    await expect(autoBackup(false)).resolves.toBeUndefined();
    expect(logged.mock.calls.map((call) => call[0])).toEqual(['Automatic backup failed', 'Automatic backup failed']);
    expect(logged.mock.calls[0][1]).toBe('Ukendt kommando: backup_auto');
  });
});
