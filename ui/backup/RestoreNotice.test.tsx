// @vitest-environment jsdom
// The notice of a restore that failed at this start: shown once as an error
// toast with the host's reason; nothing without the file or in the preview.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BridgeObject } from '../shell/ipc/ipc';
import { ToastProvider } from '../shell/kit/toast';
import { RESTORE_FAILED_TEXT, RestoreNotice, readRestoreNotice } from './RestoreNotice';

function host(readFile: (body: unknown) => unknown) {
  const invoke = vi.fn(async (cmd: string, body: unknown) => (cmd === 'plugin:fs|read_file' ? readFile(body) : null));
  const bridge: BridgeObject = { invoke, listen: () => 0, unlisten: () => {}, channel: () => 0 };
  window.__TAVRUN_IPC__ = bridge;
  return invoke;
}

afterEach(() => {
  cleanup();
  delete window.__TAVRUN_IPC__;
});

describe('RestoreNotice', () => {
  it('shows the reason the host left', async () => {
    const invoke = host(() => new TextEncoder().encode('the staged database is damaged\n'));
    render(
      <ToastProvider>
        <RestoreNotice />
      </ToastProvider>,
    );
    expect(await screen.findByText(`${RESTORE_FAILED_TEXT}the staged database is damaged`)).toBeTruthy();
    expect(invoke).toHaveBeenCalledWith('plugin:fs|read_file', { path: 'restore-failed.txt', baseDir: 'appData' });
  });

  it('reads nothing without the file, and nothing in the preview', async () => {
    host(() => {
      throw 'No such file or directory';
    });
    await expect(readRestoreNotice()).resolves.toBeNull();
    delete window.__TAVRUN_IPC__;
    await expect(readRestoreNotice()).resolves.toBeNull();
  });
});
