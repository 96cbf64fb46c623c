// @vitest-environment jsdom
// The failure screen: no restore block for a newer file or in the preview;
// on the desktop the snapshots, a second click to restore one, the empty
// list's text, and a refusal or failed listing shown in the message line.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DatabaseTooNewError } from '../data/migrations';
import { installTestBridge as host, removeTestBridge } from '../shell/ipc/testBridge';
import { StartupFailure } from './StartupFailure';

afterEach(() => {
  cleanup();
  removeTestBridge();
});

const broken = new Error('(code: 26) file is not a database');

describe('StartupFailure', () => {
  it('a database of a newer version shows no restore block and asks the host nothing', () => {
    const invoke = host({});
    render(<StartupFailure error={new DatabaseTooNewError(7, 6)} />);
    expect(screen.getByText('Dine data er gemt af en nyere version af TAVRUN')).toBeTruthy();
    expect(screen.queryByText('Gendan fra backupfil…')).toBeNull();
    expect(invoke).not.toHaveBeenCalled();
  });

  it('the preview shows no restore block', () => {
    render(<StartupFailure error={broken} />);
    expect(screen.getByText('TAVRUN kunne ikke åbne din lokale database')).toBeTruthy();
    expect(screen.queryByText('Gendan fra backupfil…')).toBeNull();
  });

  it('restores a snapshot on the second click of its row', async () => {
    const invoke = host({
      backup_list: () => [
        { name: '300-daily.db', created: 1_767_186_300, reason: 'daily', size: 1 },
        { name: '200-pre-restore.db', created: 1_767_100_000, reason: 'pre-restore', size: 1 },
      ],
      backup_restore_snapshot: () => new Promise(() => {}),
    });
    render(<StartupFailure error={broken} />);
    expect(await screen.findByText('· Automatisk')).toBeTruthy();
    expect(screen.getByText('· Før gendannelse')).toBeTruthy();
    fireEvent.click(screen.getAllByRole('button', { name: 'Gendan' })[1]);
    expect(invoke.mock.calls.map(([cmd]) => cmd)).toEqual(['backup_list']);
    fireEvent.click(screen.getByText('Bekræft og genstart'));
    await waitFor(() =>
      expect(invoke).toHaveBeenCalledWith('backup_restore_snapshot', { name: '200-pre-restore.db', maxSchema: 6 }),
    );
  });

  it('an empty list says there are none; a refused restore shows the host text', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    host({
      backup_list: () => [],
      'plugin:dialog|open': () => '/x.tavrun',
      backup_restore_file: () => {
        throw { code: 'backup-not-ours', detail: 'manifest of Other, format 1' };
      },
    });
    render(<StartupFailure error={broken} />);
    expect(await screen.findByText('Der er ingen automatiske sikkerhedskopier på denne computer.')).toBeTruthy();
    fireEvent.click(screen.getByText('Gendan fra backupfil…'));
    expect(
      await screen.findByText('Filen er ikke en TAVRUN-backup, eller den er lavet med en nyere version.'),
    ).toBeTruthy();
  });

  it('a failed listing puts its reason in the message line', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    host({
      backup_list: () => {
        throw { code: 'not-allowed', detail: 'cannot list backups: Permission denied' };
      },
    });
    render(<StartupFailure error={broken} />);
    expect(
      await screen.findByText(
        'TAVRUN har ikke lov til at læse eller skrive dér. Tjek rettighederne, eller vælg en anden mappe.',
      ),
    ).toBeTruthy();
  });
});
