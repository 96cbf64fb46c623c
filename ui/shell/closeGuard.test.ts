// @vitest-environment jsdom
// The page's half of the exit handshake, against a fake host bridge.
// Groups: the event names against the host's; installing (order, browser
// preview, failure); exiting (flush first, once only, the 4 s limit, a failing flush).
import { act, renderHook } from '@testing-library/react';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { AUTOSAVE_FLUSHERS, useAutosave } from './autosave';
import {
  CLOSE_REQUESTED_EVENT,
  FLUSH_AND_EXIT_EVENT,
  installCloseGuard,
  startCloseGuard,
} from './closeGuard';
import type { BridgeObject } from './ipc/ipc';

/** Records the page's calls in order; `emit` plays the host sending an event. */
function fakeBridge(options: { failListen?: boolean } = {}) {
  const log: string[] = [];
  const handlers = new Map<string, (payload: unknown) => void>();
  const bridge: BridgeObject = {
    invoke: vi.fn(async (cmd: string) => {
      log.push(`invoke ${cmd}`);
      return null;
    }),
    listen: vi.fn((event: string, handler: (payload: unknown) => void) => {
      if (options.failListen) throw new Error('no events');
      log.push(`listen ${event}`);
      handlers.set(event, handler);
      return handlers.size;
    }),
    unlisten: vi.fn(),
    channel: vi.fn(() => 0),
  };
  window.__TAVRUN_IPC__ = bridge;
  return { log, emit: (event: string) => handlers.get(event)?.(null) };
}

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  delete window.__TAVRUN_IPC__;
  AUTOSAVE_FLUSHERS.clear();
});

describe('the event names', () => {
  it('are the host’s', () => {
    const header = readFileSync(path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../src/lib/close_guard.h'), 'utf8');
    expect(/kFlushAndExitEvent = "([^"]+)"/.exec(header)?.[1]).toBe(FLUSH_AND_EXIT_EVENT);
    expect(/kCloseRequestedEvent = "([^"]+)"/.exec(header)?.[1]).toBe(CLOSE_REQUESTED_EVENT);
  });
});

describe('installing', () => {
  it('registers both handlers before it tells the host it is ready', async () => {
    const { log } = fakeBridge();
    await installCloseGuard();
    expect(log).toEqual([`listen ${CLOSE_REQUESTED_EVENT}`, `listen ${FLUSH_AND_EXIT_EVENT}`, 'invoke closeguard_ready']);
  });

  it('does nothing in the browser preview', async () => {
    await expect(installCloseGuard()).resolves.toBeUndefined();
    expect(window.__TAVRUN_IPC__).toBeUndefined();
  });

  it('counts as installed only once the host has acknowledged it', async () => {
    vi.resetModules();
    const failing = await import('./closeGuard');
    fakeBridge({ failListen: true });
    await expect(failing.installCloseGuard()).rejects.toThrow('no events');
    expect(failing.closeGuardInstalled()).toBe(false);

    vi.resetModules();
    const guard = await import('./closeGuard');
    const { log } = fakeBridge();
    let acknowledge = () => {};
    vi.mocked(window.__TAVRUN_IPC__!.invoke).mockImplementationOnce(
      (cmd: string) => new Promise((resolve) => (acknowledge = () => (log.push(`invoke ${cmd}`), resolve(null)))),
    );
    const installing = guard.installCloseGuard();
    await vi.advanceTimersByTimeAsync(0);
    expect(guard.closeGuardInstalled()).toBe(false);
    acknowledge();
    await installing;
    expect(guard.closeGuardInstalled()).toBe(true);
    vi.resetModules();
  });

  it('never says ready when a handler cannot be registered, and logs why', async () => {
    const { log } = fakeBridge({ failListen: true });
    await expect(installCloseGuard()).rejects.toThrow('no events');
    startCloseGuard();
    await vi.advanceTimersByTimeAsync(0);
    expect(log).not.toContain('invoke closeguard_ready');
    expect(console.error).toHaveBeenCalledWith('Close guard unavailable', expect.any(Error));
  });
});

describe('exiting', () => {
  it.each([FLUSH_AND_EXIT_EVENT, CLOSE_REQUESTED_EVENT])('on %s writes pending autosaves, then exits', async (event) => {
    const { log, emit } = fakeBridge();
    const save = vi.fn(async (value: string) => {
      log.push(`save ${value}`);
    });
    const { result } = renderHook(() => useAutosave(save));
    act(() => result.current.schedule('ikke gemt endnu'));
    await installCloseGuard();

    emit(event);
    await vi.advanceTimersByTimeAsync(0);
    expect(log.slice(-2)).toEqual(['save ikke gemt endnu', 'invoke exit_app']);
  });

  it('exits once when the close button and the flush request both arrive', async () => {
    const { log, emit } = fakeBridge();
    await installCloseGuard();
    emit(CLOSE_REQUESTED_EVENT);
    emit(FLUSH_AND_EXIT_EVENT);
    emit(FLUSH_AND_EXIT_EVENT);
    await vi.advanceTimersByTimeAsync(0);
    expect(log.filter((line) => line === 'invoke exit_app')).toHaveLength(1);
  });

  it('cuts a flush that needs 5 s off after 4 s', async () => {
    const { log, emit } = fakeBridge();
    const save = () => new Promise<void>((resolve) => setTimeout(resolve, 5000));
    const { result } = renderHook(() => useAutosave(save));
    act(() => result.current.schedule('langsom'));
    await installCloseGuard();

    emit(FLUSH_AND_EXIT_EVENT);
    await vi.advanceTimersByTimeAsync(3999);
    expect(log).not.toContain('invoke exit_app');
    await vi.advanceTimersByTimeAsync(1);
    expect(log).toContain('invoke exit_app');
  });

  it('logs a failed flush and exits all the same', async () => {
    vi.resetModules();
    vi.doMock('./autosave', () => ({ flushAllAutosaves: () => Promise.reject(new Error('broken')) }));
    try {
      const guard = await import('./closeGuard');
      const { log, emit } = fakeBridge();
      await guard.installCloseGuard();
      emit(guard.FLUSH_AND_EXIT_EVENT);
      await vi.advanceTimersByTimeAsync(0);
      expect(console.error).toHaveBeenCalledWith('Flush before exit failed', expect.any(Error));
      expect(log).toContain('invoke exit_app');
    } finally {
      vi.doUnmock('./autosave');
      vi.resetModules();
    }
  });
});
