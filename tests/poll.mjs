// Waiting for the app to catch up, shared by the browser and desktop tests:
// pages answer a moment after a write, so a check polls instead of reading once.
import { isDeepStrictEqual } from 'node:util';

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** Polls `check` until it answers a truthy value or the time is up. */
export async function waitFor(check, { timeout = 15000, interval = 100, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  let lastError;
  while (Date.now() < end) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${lastError.message}` : ''}`);
}

/**
 * Polls `read` until it answers a value deep-equal to `expected`; fails with
 * the last value read. It waits as long as `waitFor` does: a busy machine
 * takes seconds over a read and a render.
 */
export async function waitUntilEqual(read, expected, what, timeout = 15000) {
  let last;
  try {
    await waitFor(async () => isDeepStrictEqual((last = await read()), expected), { timeout, interval: 50, what });
  } catch {
    throw new Error(`${what} reads ${JSON.stringify(last)}, expected ${JSON.stringify(expected)}`);
  }
}
