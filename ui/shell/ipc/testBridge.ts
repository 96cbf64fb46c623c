// For Vitest suites only (never imported by the app): a stand-in for the
// host's bridge whose commands answer from a table, so a suite can play the
// desktop shell without a host. Works with and without a page (jsdom).
//
//   const invoke = installTestBridge({ backup_list: [], backup_snapshot: () => { throw 'Nej'; } });
//   afterEach(removeTestBridge);

import { vi } from 'vitest';
import type { BridgeObject } from './ipc';

/** A command's answer: the value itself, or a function of the call's body (a throw rejects). */
export type TestAnswer = unknown | ((body: unknown) => unknown);

/**
 * Installs the bridge; a command missing from `answers` answers null.
 * Returns the mock of its invoke, which records every call.
 */
export function installTestBridge(answers: Record<string, TestAnswer> = {}) {
  const invoke = vi.fn(async (cmd: string, body: unknown) => {
    const answer = answers[cmd];
    return typeof answer === 'function' ? (answer as (body: unknown) => unknown)(body) : (answer ?? null);
  });
  listeners.length = 0;
  const bridge: BridgeObject = {
    invoke,
    listen: (event, handler) => listeners.push({ event, handler }) - 1,
    unlisten: (_event, id) => void delete listeners[id],
    channel: () => 0,
  };
  if (typeof window === 'undefined') vi.stubGlobal('window', {});
  window.__TAVRUN_IPC__ = bridge;
  return invoke;
}

const listeners: Array<{ event: string; handler: (payload: unknown) => void }> = [];

/** Plays the host sending `event` with `payload` to every listener of the installed bridge. */
export function emitTestEvent(event: string, payload: unknown): void {
  for (const listener of [...listeners]) if (listener?.event === event) listener.handler(payload);
}

/** Takes the bridge away again: the code under test is then in the browser preview. */
export function removeTestBridge(): void {
  if (typeof window !== 'undefined') delete window.__TAVRUN_IPC__;
  vi.unstubAllGlobals();
}
