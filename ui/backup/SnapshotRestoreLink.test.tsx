// @vitest-environment jsdom
// A failed read's way forward beyond "Prøv igen", as the app hands it to
// every LoadError: a damaged database with snapshots links to restoring one;
// other failures, no snapshots, the preview and the small form show no link.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CodedFailure } from '../data/failures';
import { useTestDatabase } from '../data/testing';
import { installTestBridge as host, removeTestBridge } from '../shell/ipc/testBridge';
import { DamagedDataHelpProvider } from '../shell/kit/damagedDataHelp';
import { DialogProvider } from '../shell/kit/dialogs';
import { LoadError } from '../shell/kit/LoadError';
import { ToastProvider } from '../shell/kit/toast';
import { RESTORE_LINK_TEXT, SnapshotRestoreLink } from './SnapshotRestoreLink';

useTestDatabase();

const SNAPSHOTS = [{ name: '200-daily.db', created: 1_767_186_300, reason: 'daily', size: 2048 }];
const DAMAGED = new CodedFailure({ code: 'db-corrupt', detail: '(code: 11) database disk image is malformed' });

function renderFailure(error: unknown, compact = false) {
  const retry = vi.fn();
  render(
    <ToastProvider>
      <DialogProvider>
        <DamagedDataHelpProvider help={SnapshotRestoreLink}>
          <LoadError title="Dit overblik kunne ikke indlæses" error={error} onRetry={retry} compact={compact} />
        </DamagedDataHelpProvider>
      </DialogProvider>
    </ToastProvider>,
  );
  return retry;
}

afterEach(() => {
  cleanup();
  removeTestBridge();
});

describe('the way forward for a damaged database', () => {
  it('links to the snapshots, which restore one', async () => {
    const restore = vi.fn(() => new Promise(() => {}));
    host({ backup_list: SNAPSHOTS, backup_restore_snapshot: restore });
    renderFailure(DAMAGED);
    expect(screen.getByText('Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.')).toBeTruthy();
    fireEvent.click(await screen.findByRole('button', { name: RESTORE_LINK_TEXT }));
    const dialog = await screen.findByRole('dialog', { name: 'Gendan en sikkerhedskopi' });
    fireEvent.click(await screen.findByRole('button', { name: 'Gendan' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Gendan og genstart' }));
    await vi.waitFor(() => expect(restore).toHaveBeenCalledWith({ name: '200-daily.db', maxSchema: expect.any(Number) }));
    expect(dialog).toBeTruthy();
  });

  it.each<[string, unknown[] | null, unknown, boolean]>([
    ['another failure', SNAPSHOTS, new CodedFailure({ code: 'db-busy', detail: 'x' }), false],
    ['no snapshot yet', [], DAMAGED, false],
    ['the preview', null, DAMAGED, false],
    ['the small form', SNAPSHOTS, DAMAGED, true],
  ])('shows no link for %s', async (_name, snapshots, error, compact) => {
    const listed = vi.fn(() => snapshots);
    if (snapshots) host({ backup_list: listed });
    renderFailure(error, compact);
    expect(await screen.findByRole('button', { name: 'Prøv igen' })).toBeTruthy();
    // Whatever the listing answers has been drawn once its promise settled.
    await act(async () => {
      await Promise.resolve();
    });
    expect(screen.queryByRole('button', { name: RESTORE_LINK_TEXT })).toBeNull();
  });
});
