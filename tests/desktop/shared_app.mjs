// What a file's tests share: one display (and a scratch folder), or one
// window, started before the file's tests and stopped after them.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';

import { startApp, startDisplay } from './harness.mjs';

/**
 * Registers the file's before and after; the answer's `display` and `app`
 * are there once the tests run.
 */
export function sharedApp(options = {}) {
  const shared = {};
  before(async () => {
    shared.display = await startDisplay();
    shared.app = await startApp(shared.display, options);
  });
  after(async () => {
    await shared.app?.stop({ removeData: true });
    await shared.display?.stop();
  });
  return shared;
}

/**
 * A display for the file's tests, each starting its own app, and, given a
 * `prefix`, a scratch folder named from it, removed after them.
 */
export function sharedDisplay(prefix = null) {
  const shared = {};
  before(async () => {
    shared.display = await startDisplay();
    if (prefix) shared.scratch = await mkdtemp(path.join(os.tmpdir(), prefix));
  });
  after(async () => {
    await shared.display?.stop();
    if (shared.scratch) await rm(shared.scratch, { recursive: true, force: true });
  });
  return shared;
}
