// The automatic snapshot request: what reaches the host, and that a failing
// or missing command only logs.

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BridgeObject } from '../shell/ipc/ipc';
import { autoBackup } from './autoBackup';

function hostAnswering(answer: (cmd: string, body: unknown) => Promise<unknown>) {
  const invoke = vi.fn(answer);
  const bridge: BridgeObject = { invoke, listen: () => 0, unlisten: () => {}, channel: () => 0 };
  vi.stubGlobal('window', { __TAVRUN_IPC__: bridge });
  return invoke;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('autoBackup', () => {
  it.each([true, false])('asks backup_auto with pendingMigration %s', async (pendingMigration) => {
    const invoke = hostAnswering(async () => null);
    await autoBackup(pendingMigration);
    expect(invoke).toHaveBeenCalledWith('backup_auto', { pendingMigration });
  });

  it('resolves and logs when the host refuses or the shell is not there', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    hostAnswering(async () => {
      throw 'Ukendt kommando: backup_auto';
    });
    await expect(autoBackup(true)).resolves.toBeUndefined();
    vi.unstubAllGlobals();
    await expect(autoBackup(false)).resolves.toBeUndefined();
    expect(logged.mock.calls.map((call) => call[0])).toEqual(['Automatic backup failed', 'Automatic backup failed']);
    expect(logged.mock.calls[0][1]).toBe('Ukendt kommando: backup_auto');
  });
});
