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
    // The host's own Danish reason, as it stands.
    [
      'Databasen i backuppen er beskadiget, så den blev ikke brugt.\n',
      'Databasen i backuppen er beskadiget, så den blev ikke brugt.',
    ],
    // The system's English text, told in Danish.
    ['No space left on device', 'Der er ikke plads nok på disken. Frigør plads, og prøv igen.'],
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
