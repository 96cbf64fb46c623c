// The one bridge between the data layer and React: keeps a query's result
// current by running its fetch again 30 ms after the last change set that
// concerns it, so the batches of one user action cause one reload.

import { useCallback, useEffect, useMemo, useRef, useState, type DependencyList } from 'react';
import { changeCount, matchesChange, subscribeChanges } from './changes';
import { asError } from './failures';

const RELOAD_DELAY_MS = 30;

export interface LiveQueryOptions<T = unknown> {
  /** The change names to reload on; without it, any change but content saves. */
  tables?: readonly string[];
  /** False: fetch on mount and on dependency changes only. */
  live?: boolean;
  /**
   * The answer to the first fetch, already read (at start-up): handed out at
   * once instead of reading the same again; later changes reload as usual.
   */
  initial?: T;
  /**
   * `changeCount()` when the initial answer's read began. A change published
   * after it, before the query listens, makes it read again; without it the
   * count at the first render stands for it.
   */
  initialAsOf?: number;
}

export interface LiveQuery<T> {
  /** The last result for the current dependencies; undefined until it arrives. */
  data: T | undefined;
  /** The last failure for the current dependencies; their previous data stays. */
  error: Error | null;
  /** True until the first answer, and after each change of fetch or options. */
  loading: boolean;
  reload: () => void;
}

/** A settled answer, with the fetch (and so the dependencies) it belongs to. */
interface Answer<T> {
  fetch: () => Promise<T>;
  data: T | undefined;
  error: Error | null;
}

export function useLiveQuery<T>(
  fetch: () => Promise<T>,
  deps: DependencyList,
  { tables, live = true, initial, initialAsOf }: LiveQueryOptions<T> = {},
): LiveQuery<T> {
  // The caller's dependency list decides when the fetch is new.
  const currentFetch = useCallback(fetch, deps);
  const [answer, setAnswer] = useState<Answer<T> | null>(() =>
    initial === undefined ? null : { fetch: currentFetch, data: initial, error: null },
  );
  const [loading, setLoading] = useState(initial === undefined);
  const latestRequest = useRef(0);
  // The fetch the initial answer stands for, until anything reads again.
  const answeredAhead = useRef<(() => Promise<T>) | null>(initial === undefined ? null : currentFetch);
  const [aheadAsOf] = useState(() => initialAsOf ?? changeCount());

  const reload = useCallback(() => {
    answeredAhead.current = null;
    const request = ++latestRequest.current;
    // Answers of older requests are dropped, so a slow one cannot overwrite a newer result.
    new Promise<T>((resolve) => resolve(currentFetch())).then(
      (result) => {
        if (request !== latestRequest.current) return;
        setAnswer({ fetch: currentFetch, data: result, error: null });
        setLoading(false);
      },
      (failure: unknown) => {
        if (request !== latestRequest.current) return;
        console.error(failure);
        const error = asError(failure);
        setAnswer((last) => ({ fetch: currentFetch, data: last?.fetch === currentFetch ? last.data : undefined, error }));
        setLoading(false);
      },
    );
  }, [currentFetch]);

  // Compared by name, so a new array with the same names is not a change.
  const tablesKey = tables?.join(',');
  const watched = useMemo(() => tables, [tablesKey]);

  useEffect(() => {
    if (answeredAhead.current !== currentFetch) {
      setLoading(true);
      reload();
    } else if (changeCount() !== aheadAsOf) {
      // Written between the read ahead and now, unheard: the answer may be stale.
      reload();
    }
    if (!live) return undefined;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const unsubscribe = subscribeChanges((changes) => {
      if (!matchesChange(changes, watched)) return;
      clearTimeout(timer);
      timer = setTimeout(reload, RELOAD_DELAY_MS);
    });
    return () => {
      unsubscribe();
      clearTimeout(timer);
    };
  }, [reload, currentFetch, live, watched, aheadAsOf]);

  // An answer fetched for other dependencies (another year, another subject)
  // is never handed out as this one's, neither while the new one loads nor
  // after it failed.
  const current = answer?.fetch === currentFetch ? answer : null;
  return {
    data: current?.data,
    error: current?.error ?? null,
    loading: loading || current === null,
    reload,
  };
}
