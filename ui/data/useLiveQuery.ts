// The one bridge between the data layer and React: keeps a query's result
// current by running its fetch again 30 ms after the last change set that
// concerns it, so the batches of one user action cause one reload.

import { useCallback, useEffect, useMemo, useRef, useState, type DependencyList } from 'react';
import { matchesChange, subscribeChanges } from './changes';

const RELOAD_DELAY_MS = 30;

export interface LiveQueryOptions {
  /** The change names to reload on; without it, any change but content saves. */
  tables?: readonly string[];
  /** False: fetch on mount and on dependency changes only. */
  live?: boolean;
}

export interface LiveQuery<T> {
  /** The last result; undefined before the first one arrives. */
  data: T | undefined;
  /** The last failure; the previous data stays. */
  error: Error | null;
  /** True until the first answer, and after each change of fetch or options. */
  loading: boolean;
  reload: () => void;
}

export function useLiveQuery<T>(
  fetch: () => Promise<T>,
  deps: DependencyList,
  { tables, live = true }: LiveQueryOptions = {},
): LiveQuery<T> {
  const [data, setData] = useState<T>();
  const [error, setError] = useState<Error | null>(null);
  const [loading, setLoading] = useState(true);
  const latestRequest = useRef(0);

  // The caller's dependency list decides when the fetch is new.
  const currentFetch = useCallback(fetch, deps);

  const reload = useCallback(() => {
    const request = ++latestRequest.current;
    // Answers of older requests are dropped, so a slow one cannot overwrite a newer result.
    new Promise<T>((resolve) => resolve(currentFetch())).then(
      (result) => {
        if (request !== latestRequest.current) return;
        setData(result);
        setError(null);
        setLoading(false);
      },
      (failure: unknown) => {
        if (request !== latestRequest.current) return;
        console.error(failure);
        setError(failure instanceof Error ? failure : new Error(String(failure)));
        setLoading(false);
      },
    );
  }, [currentFetch]);

  // Compared by name, so a new array with the same names is not a change.
  const tablesKey = tables?.join(',');
  const watched = useMemo(() => tables, [tablesKey]);

  useEffect(() => {
    setLoading(true);
    reload();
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
  }, [reload, live, watched]);

  return { data, error, loading, reload };
}
