// @vitest-environment jsdom
// The notice of a restore that failed at this start: shown once as an error
// toast with the host's reason; nothing without the file or in the preview.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, removeTestBridge } from '../shell/ipc/testBridge';
import { ToastProvider } from '../shell/kit/toast';
import { RESTORE_FAILED_TEXT, RestoreNotice, readRestoreNotice } from './RestoreNotice';

function hostWithNotice(readFile: () => unknown) {
  return installTestBridge({ 'plugin:fs|read_file': readFile });
}

afterEach(() => {
  cleanup();
  removeTestBridge();
});

describe('RestoreNotice', () => {
  it.each([
    // As src/backup/startup_maintenance.cpp leaves it: {code, detail}, told by its code.
    [
      '{"code":"staged-damaged","detail":"the staged database is damaged: database disk image is malformed"}\n',
      'Databasen i backuppen er beskadiget, så den blev ikke brugt.',
    ],
    [
      '{"code":"disk-full","detail":"cannot copy tavrun.db: No space left on device"}',
      'Der er ikke plads nok på disken. Frigør plads, og prøv igen.',
    ],
    // A text that is not ours to read: the general sentence, never the text.
    ['No space left on device', 'Noget gik galt'],
  ])('shows the reason the host left: %j', async (left, reason) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const invoke = hostWithNotice(() => new TextEncoder().encode(left));
    render(
      <ToastProvider>
        <RestoreNotice />
      </ToastProvider>,
    );
    expect(await screen.findByText(`${RESTORE_FAILED_TEXT}${reason}`)).toBeTruthy();
    expect(invoke).toHaveBeenCalledWith('plugin:fs|read_file', { path: 'restore-failed.txt', baseDir: 'appData' });
    vi.mocked(console.error).mockRestore();
  });

  it('reads nothing without the file, and nothing in the preview', async () => {
    hostWithNotice(() => {
      throw 'No such file or directory';
    });
    await expect(readRestoreNotice()).resolves.toBeNull();
    removeTestBridge();
    await expect(readRestoreNotice()).resolves.toBeNull();
  });
});
