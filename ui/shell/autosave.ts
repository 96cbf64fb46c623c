// Autosave: nothing in the interface has a save button, so editors hand every
// change to an autosave, which writes the newest value after a pause in typing.
// Saves of one autosave never overlap and run in the order of the changes; a
// newer value wins over an older one that failed; and whatever is pending is
// written when the editor closes, the page unloads or the program quits
// (flushAllAutosaves; the exit handshake and an update's installation wait
// for it at most LEAVE_FLUSH_LIMIT_MS through flushAutosavesBeforeLeaving).
import { useEffect, useRef, useState } from 'react';
import { UserFacingError } from '../data/failures';

export type AutosaveStatus = 'idle' | 'pending' | 'saving' | 'saved' | 'error';

export type SaveFunction<T> = (value: T) => Promise<unknown>;

export const DEFAULT_AUTOSAVE_DELAY_MS = 400;
export const AUTOSAVE_RETRY_MS = 3000;

/** The flush functions of every mounted autosave. */
export const AUTOSAVE_FLUSHERS = new Set<() => Promise<void>>();

/** Flushes every mounted autosave at once; settles when all have. Never fails. */
export async function flushAllAutosaves(): Promise<void> {
  await Promise.allSettled([...AUTOSAVE_FLUSHERS].map((flush) => flush()));
}

/** How long leaving the program (a quit, an update's restart) waits for pending saves. */
export const LEAVE_FLUSH_LIMIT_MS = 4000;

/** flushAllAutosaves, given up after LEAVE_FLUSH_LIMIT_MS: a save that hangs must not keep the program from leaving. */
export async function flushAutosavesBeforeLeaving(): Promise<void> {
  let limit: ReturnType<typeof setTimeout> | undefined;
  try {
    await Promise.race([
      flushAllAutosaves(),
      new Promise<void>((resolve) => {
        limit = setTimeout(resolve, LEAVE_FLUSH_LIMIT_MS);
      }),
    ]);
  } finally {
    clearTimeout(limit);
  }
}

/**
 * One autosave, without React. Every scheduled value gets a number, so a save
 * can tell whether a newer value came in while it ran: only the newest value
 * is ever put back for a retry, and only the newest save may report `saved`.
 */
export class Autosave<T> {
  save: SaveFunction<T>;
  delay: number;
  private status: AutosaveStatus = 'idle';
  private failureText: string | null = null;
  private pending: { value: T } | null = null;
  private newest = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private chain: Promise<void> = Promise.resolve();
  private closed = false;

  constructor(
    save: SaveFunction<T>,
    delay: number,
    private readonly onStatus: (status: AutosaveStatus, failure: string | null) => void = () => {},
  ) {
    this.save = save;
    this.delay = delay;
  }

  get currentStatus(): AutosaveStatus {
    return this.status;
  }

  /** While the status is `error` from a failure that says why in Danish: that sentence. */
  get currentFailure(): string | null {
    return this.failureText;
  }

  /** Makes `value` the pending value and starts the pause again. */
  readonly schedule = (value: T): void => {
    this.pending = { value };
    this.newest += 1;
    this.setStatus('pending');
    this.restartTimer(this.delay);
  };

  /** Saves the pending value now; settles when every save so far has. Never fails. */
  readonly flush = (): Promise<void> => {
    this.cancelTimer();
    if (!this.pending) return this.chain;
    const { value } = this.pending;
    const number = this.newest;
    this.pending = null;
    this.setStatus('saving');
    this.chain = this.chain.then(() => this.run(value, number));
    return this.chain;
  };

  /** Joins the global flush and the page's unload events; answers the detach. */
  attach(): () => void {
    this.closed = false;
    const flushNow = () => void this.flush();
    AUTOSAVE_FLUSHERS.add(this.flush);
    window.addEventListener('beforeunload', flushNow);
    window.addEventListener('pagehide', flushNow);
    return () => {
      this.closed = true;
      AUTOSAVE_FLUSHERS.delete(this.flush);
      window.removeEventListener('beforeunload', flushNow);
      window.removeEventListener('pagehide', flushNow);
      void this.flush();
    };
  }

  private async run(value: T, number: number): Promise<void> {
    try {
      // Read at the moment of saving: the editor's newest save function.
      await this.save(value);
      if (number === this.newest) this.setStatus('saved');
    } catch (error) {
      console.error('Autosave failed', error);
      // A failure that says why lies in the value itself (a note too large):
      // the same value would fail again, so it is said once and not retried;
      // the next change is tried as usual.
      const lasting = error instanceof UserFacingError;
      this.setStatus('error', lasting ? error.message : null);
      // A value typed meanwhile replaces the failed one, which is dropped.
      if (number !== this.newest) return;
      this.pending = { value };
      if (lasting) return;
      // Retries stop with the editor: a late retry could overwrite what a
      // newly opened editor saved since.
      if (!this.closed) this.restartTimer(AUTOSAVE_RETRY_MS);
    }
  }

  private setStatus(status: AutosaveStatus, failure: string | null = null) {
    this.status = status;
    this.failureText = failure;
    this.onStatus(status, failure);
  }

  private restartTimer(ms: number) {
    this.cancelTimer();
    this.timer = setTimeout(() => void this.flush(), ms);
  }

  private cancelTimer() {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }
}

export interface AutosaveHandle<T> {
  status: AutosaveStatus;
  /** Why the last save failed, in Danish, when the failure said so; otherwise null. */
  failure: string | null;
  schedule: (value: T) => void;
  flush: () => Promise<void>;
}

/**
 * The autosave of one editor field group. `save` writes a value (for example
 * the note's document and plain text); the newest `save` passed is used.
 * Flushes on unmount, `beforeunload` and `pagehide`.
 */
export function useAutosave<T>(save: SaveFunction<T>, delay = DEFAULT_AUTOSAVE_DELAY_MS): AutosaveHandle<T> {
  const [state, setState] = useState<{ status: AutosaveStatus; failure: string | null }>({ status: 'idle', failure: null });
  const ref = useRef<Autosave<T> | null>(null);
  if (ref.current === null) ref.current = new Autosave(save, delay, (status, failure) =>
      setState((last) => (last.status === status && last.failure === failure ? last : { status, failure })),
    );
  const autosave = ref.current;
  autosave.save = save;
  autosave.delay = delay;
  useEffect(() => autosave.attach(), [autosave]);
  return { status: state.status, failure: state.failure, schedule: autosave.schedule, flush: autosave.flush };
}
