// The page's half of the exit handshake. Once installed, the host no longer
// ends the process on a quit or on the window's close button; it asks the page
// instead, and the page writes every pending autosave and then asks the host
// to exit. The host's watchdog ends the process if the page never answers.
import { flushAutosavesBeforeLeaving } from './autosave';
import { inDesktopShell, invoke, listen } from './ipc/ipc';

// Must match src/lib/close_guard.h (closeGuard.test.ts compares them).
export const FLUSH_AND_EXIT_EVENT = 'tavrun://flush-and-exit';
export const CLOSE_REQUESTED_EVENT = 'tavrun://close-requested';

function makeFlushAndExit(): () => Promise<void> {
  let started = false;
  return async function flushAndExit() {
    // The close button and the flush request may both arrive: exit once.
    if (started) return;
    started = true;
    try {
      await flushAutosavesBeforeLeaving();
    } catch (error) {
      console.error('Flush before exit failed', error);
    } finally {
      // Should the call itself fail, the host's watchdog still ends the process.
      await invoke('exit_app').catch(() => {});
    }
  };
}

/**
 * Installs the guard: both handlers first, then tells the host it is ready,
 * so every quit the host routes to the page finds a listener. Outside the
 * desktop shell it does nothing. Rejects when a handler cannot be registered;
 * the host then keeps ending the program at once on a quit.
 */
export async function installCloseGuard(): Promise<void> {
  if (!inDesktopShell()) return;
  const flushAndExit = makeFlushAndExit();
  await listen(CLOSE_REQUESTED_EVENT, () => void flushAndExit());
  await listen(FLUSH_AND_EXIT_EVENT, () => void flushAndExit());
  await invoke('closeguard_ready');
  guardInstalled = true;
}

let guardInstalled = false;

/** True once the host has acknowledged the guard: from then on a quit asks the page first. */
export function closeGuardInstalled(): boolean {
  return guardInstalled;
}

/** The entry module's call: started before rendering, never awaited. */
export function startCloseGuard(): void {
  installCloseGuard().catch((error) => console.error('Close guard unavailable', error));
}
