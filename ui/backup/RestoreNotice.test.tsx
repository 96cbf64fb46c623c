// @vitest-environment jsdom
// The notice of a restore that failed at this start: shown once as an error
// toast with the host's reason; nothing without the file or in the preview.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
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
  it('shows the reason the host left', async () => {
    const invoke = hostWithNotice(() => new TextEncoder().encode('the staged database is damaged\n'));
    render(
      <ToastProvider>
        <RestoreNotice />
      </ToastProvider>,
    );
    expect(await screen.findByText(`${RESTORE_FAILED_TEXT}the staged database is damaged`)).toBeTruthy();
    expect(invoke).toHaveBeenCalledWith('plugin:fs|read_file', { path: 'restore-failed.txt', baseDir: 'appData' });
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
