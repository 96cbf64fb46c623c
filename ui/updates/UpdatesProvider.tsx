// The update state machine: whether this build can update, the automatic
// check once a day at start, the student's own check, and the installation
// with its progress. The banner, the dialog and the settings section read it.

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { nowIso } from '../data/db';
import { getSetting, setSettings } from '../data/settings';
import { flushAutosavesBeforeLeaving } from '../shell/autosave';
import { errorText } from '../shell/kit/errorText';
import { useToast } from '../shell/kit/toast';
import {
  AUTO_CHECK_DELAY,
  checkForUpdate,
  installUpdate,
  SETTING_AUTO,
  SETTING_LAST_CHECK,
  shouldAutoCheck,
  updateErrorMessage,
  updatesSupported,
  type UpdateInfo,
  type UpdatePhase,
  type UpdateProgress,
  type UpdateState,
} from './updates';

export interface UpdatesValue {
  state: UpdateState;
  autoCheck: boolean;
  setAutoCheck: (on: boolean) => void;
  lastCheck: string | null;
  check: (manual: boolean) => void;
  install: () => void;
  dialogOpen: boolean;
  openDialog: () => void;
  closeDialog: () => void;
  bannerDismissed: boolean;
  dismissBanner: () => void;
}

const UpdatesContext = createContext<UpdatesValue | null>(null);

const PHASE_OF: Partial<Record<UpdateProgress['event'], UpdatePhase>> = {
  verified: 'verifying',
  backingUp: 'backup',
  installing: 'installing',
  restarting: 'restarting',
};

function storeQuietly(pairs: ReadonlyArray<readonly [string, string | null]>) {
  // Not waited for and not reported: when the last check ran is a convenience.
  setSettings(pairs).catch((error: unknown) => console.error('Update setting not stored', error));
}

export function UpdatesProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<UpdateState>({ kind: 'idle' });
  const [autoCheck, setAutoCheckState] = useState(true);
  const [lastCheck, setLastCheck] = useState<string | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [bannerDismissed, setBannerDismissed] = useState(false);
  const toast = useToast();
  const busy = useRef(false);
  const mounted = useRef(true);
  const stateRef = useRef(state);
  stateRef.current = state;

  const update = useCallback((next: UpdateState | ((was: UpdateState) => UpdateState)) => {
    if (mounted.current) setState(next);
  }, []);

  const check = useCallback(
    async (manual: boolean) => {
      if (busy.current) return;
      busy.current = true;
      if (manual) update({ kind: 'checking' });
      try {
        const info = await checkForUpdate();
        const at = nowIso();
        if (!mounted.current) return;
        setLastCheck(at);
        storeQuietly([[SETTING_LAST_CHECK, at]]);
        update(info ? { kind: 'available', info } : { kind: 'uptodate' });
      } catch (error) {
        if (manual) update({ kind: 'error', message: updateErrorMessage(error) });
        else update((was) => (was.kind === 'checking' ? { kind: 'idle' } : was));
      } finally {
        busy.current = false;
      }
    },
    [update],
  );

  useEffect(() => {
    mounted.current = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let live = true;
    (async () => {
      if (!(await updatesSupported())) {
        if (live) update({ kind: 'unavailable' });
        return;
      }
      let auto: string | null = null;
      let last: string | null = null;
      try {
        [auto, last] = await Promise.all([getSetting(SETTING_AUTO), getSetting(SETTING_LAST_CHECK)]);
      } catch (error) {
        console.error('Update settings not read', error);
      }
      if (!live) return;
      const enabled = auto !== '0';
      setAutoCheckState(enabled);
      setLastCheck(last);
      if (shouldAutoCheck({ enabled, lastCheck: last, now: Date.now() })) {
        timer = setTimeout(() => void check(false), AUTO_CHECK_DELAY);
      }
    })();
    return () => {
      live = false;
      mounted.current = false;
      clearTimeout(timer);
    };
  }, [check, update]);

  const install = useCallback(async () => {
    const was = stateRef.current;
    if (busy.current || (was.kind !== 'available' && was.kind !== 'error')) return;
    const info: UpdateInfo | undefined = was.info;
    if (!info) return;
    busy.current = true;
    let downloaded = 0;
    let total: number | null = null;
    update({ kind: 'installing', info, phase: 'downloading', downloaded, total });
    try {
      // Pending saves first, but never longer than a quit waits for them.
      await flushAutosavesBeforeLeaving();
      await installUpdate((message) => {
        if (message.event === 'started') total = message.total;
        if (message.event === 'chunk') downloaded = message.downloaded;
        update({ kind: 'installing', info, phase: PHASE_OF[message.event] ?? 'downloading', downloaded, total });
      });
    } catch (error) {
      update({ kind: 'error', message: updateErrorMessage(error), info });
    } finally {
      busy.current = false;
    }
  }, [update]);

  // The student's own choice: a write that fails puts the box back and says why.
  const setAutoCheck = useCallback(
    (on: boolean) => {
      setAutoCheckState(on);
      setSettings([[SETTING_AUTO, on ? null : '0']]).catch((error: unknown) => {
        console.error('Update setting not stored', error);
        if (mounted.current) setAutoCheckState(!on);
        toast(`Indstillingen blev ikke gemt: ${errorText(error)}`, 'error');
      });
    },
    [toast],
  );

  const value = useMemo<UpdatesValue>(
    () => ({
      state,
      autoCheck,
      setAutoCheck,
      lastCheck,
      check: (manual: boolean) => void check(manual),
      install: () => void install(),
      dialogOpen,
      openDialog: () => setDialogOpen(true),
      closeDialog: () => setDialogOpen(false),
      bannerDismissed,
      dismissBanner: () => setBannerDismissed(true),
    }),
    [state, autoCheck, setAutoCheck, lastCheck, check, install, dialogOpen, bannerDismissed],
  );

  return <UpdatesContext.Provider value={value}>{children}</UpdatesContext.Provider>;
}

export function useUpdates(): UpdatesValue {
  const value = useContext(UpdatesContext);
  if (!value) throw new Error('useUpdates outside UpdatesProvider');
  return value;
}
