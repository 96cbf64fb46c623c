// @vitest-environment jsdom
// The host client over a fake bridge. Groups: outside the desktop shell;
// commands (JSON and raw); events; progress channels passed as arguments.
import { afterEach, describe, expect, it, vi } from 'vitest';

import { Channel, inDesktopShell, invoke, invokeRaw, listen, type BridgeObject } from './ipc';

function fakeBridge() {
  const channels = new Map<number, (message: unknown) => void>();
  const bridge = {
    invoke: vi.fn(async (cmd: string, body: unknown) => ({ cmd, body })),
    listen: vi.fn(() => 7),
    unlisten: vi.fn(),
    channel: vi.fn((handler: (message: unknown) => void) => {
      channels.set(channels.size + 1, handler);
      return channels.size;
    }),
  } satisfies BridgeObject;
  window.__TAVRUN_IPC__ = bridge;
  return { bridge, channels };
}

afterEach(() => {
  delete window.__TAVRUN_IPC__;
});

describe('outside the desktop shell', () => {
  it('says so, and calls reject with a Danish message', async () => {
    expect(inDesktopShell()).toBe(false);
    await expect(invoke('backup_list')).rejects.toThrow('Ikke i skrivebordsappen');
  });
});

describe('commands', () => {
  it('sends named arguments and raw bytes with their headers', async () => {
    const { bridge } = fakeBridge();
    expect(inDesktopShell()).toBe(true);
    await expect(invoke('backup_auto', { pendingMigration: true })).resolves.toEqual({
      cmd: 'backup_auto',
      body: { pendingMigration: true },
    });
    const bytes = new Uint8Array([1, 2]);
    await invokeRaw('save_part', bytes, { 'x-save': '1' });
    expect(bridge.invoke).toHaveBeenLastCalledWith('save_part', bytes, { 'x-save': '1' });
    await invoke('backup_list');
    expect(bridge.invoke).toHaveBeenLastCalledWith('backup_list', {});
  });
});

describe('events and channels', () => {
  it('listen answers the function that stops listening', async () => {
    const { bridge } = fakeBridge();
    const stop = await listen('tavrun://flush-and-exit', () => {});
    stop();
    expect(bridge.unlisten).toHaveBeenCalledWith('tavrun://flush-and-exit', 7);
  });

  it('a channel travels as its id and hands messages to onmessage', () => {
    const { channels } = fakeBridge();
    const channel = new Channel<{ event: string }>();
    const seen: string[] = [];
    channel.onmessage = (message) => seen.push(message.event);
    expect(JSON.parse(JSON.stringify({ onEvent: channel }))).toEqual({ onEvent: { __channel__: channel.id } });
    channels.get(channel.id)?.({ event: 'started' });
    expect(seen).toEqual(['started']);
  });
});
