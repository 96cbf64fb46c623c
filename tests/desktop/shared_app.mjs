// One window for every test of a file: the display and the app start before
// the file's tests and stop after them, data folder and all.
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
