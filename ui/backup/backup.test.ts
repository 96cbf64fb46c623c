// The backup wrappers: what reaches the host after each dialog answer (a
// cancelled dialog calls nothing), the suggested file name, and the labels
// and time text of a snapshot.

import { afterEach, describe, expect, it } from 'vitest';
import { installTestBridge, removeTestBridge } from '../shell/ipc/testBridge';
import { exportBackupFile, restoreFromFile, snapshotLabel, snapshotTime } from './backup';

afterEach(removeTestBridge);

describe('exportBackupFile', () => {
  it('suggests the UTC date and writes where the dialog answered', async () => {
    const invoke = installTestBridge({ 'plugin:dialog|save': '/home/anna/b.tavrun' });
    await expect(exportBackupFile(new Date('2026-12-31T23:30:00Z'))).resolves.toBe('/home/anna/b.tavrun');
    expect(invoke.mock.calls).toEqual([
      [
        'plugin:dialog|save',
        {
          title: 'Gem fuld backup',
          defaultPath: 'tavrun-backup-2026-12-31.tavrun',
          filters: [{ name: 'TAVRUN-backup', extensions: ['tavrun'] }],
        },
      ],
      ['backup_export', { dest: '/home/anna/b.tavrun', appVersion: '1.3.4' }],
    ]);
  });

  it('calls nothing more when the dialog was cancelled', async () => {
    const invoke = installTestBridge({ 'plugin:dialog|save': null });
    await expect(exportBackupFile()).resolves.toBeNull();
    expect(invoke.mock.calls.map(([cmd]) => cmd)).toEqual(['plugin:dialog|save']);
  });
});

describe('restoreFromFile', () => {
  it.each([
    ['nothing chosen', null],
    ['a list', ['/a.tavrun', '/b.tavrun']],
  ])('answers false for %s without asking the host to restore', async (_what, answer) => {
    const invoke = installTestBridge({ 'plugin:dialog|open': answer });
    await expect(restoreFromFile(6)).resolves.toBe(false);
    expect(invoke.mock.calls.map(([cmd]) => cmd)).toEqual(['plugin:dialog|open']);
  });

  it('stages the chosen file with the schema it can open', async () => {
    const invoke = installTestBridge({ 'plugin:dialog|open': '/media/usb/b.tavrun' });
    await expect(restoreFromFile(6)).resolves.toBe(true);
    expect(invoke).toHaveBeenLastCalledWith('backup_restore_file', { src: '/media/usb/b.tavrun', maxSchema: 6 });
  });

  it('rejects with the host failure as it came', async () => {
    const failure = { code: 'not-a-backup', detail: 'no manifest.json' };
    installTestBridge({
      'plugin:dialog|open': '/x.tavrun',
      backup_restore_file: () => {
        throw failure;
      },
    });
    await expect(restoreFromFile(6)).rejects.toBe(failure);
  });
});

describe('snapshot texts', () => {
  it.each([
    ['daily', 'Automatisk'],
    ['manual', 'Manuel'],
    ['pre-migration', 'Før opdatering'],
    ['pre-update', 'Før programopdatering'],
    ['pre-restore', 'Før gendannelse'],
    ['weekly', 'weekly'],
    ['constructor', 'constructor'],
  ])('%s reads %s', (reason, label) => {
    expect(snapshotLabel(reason)).toBe(label);
  });

  it('gives day, short month, year and time in Danish', () => {
    // Node reads the zone again when TZ changes, so the clock time is fixed here.
    const zone = process.env.TZ;
    process.env.TZ = 'UTC';
    try {
      expect(snapshotTime({ created: 1_767_186_300 })).toBe('31. dec. 2025, 13.05');
    } finally {
      if (zone === undefined) delete process.env.TZ;
      else process.env.TZ = zone;
    }
  });
});
