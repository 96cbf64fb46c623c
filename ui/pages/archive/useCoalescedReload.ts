// Reloads a query at most once per window while changes keep coming: a bulk
// import of many files publishes one change per file, and the archive's file
// list (every file with its text) should not be read again for each one.

import { useEffect } from 'react';
import { matchesChange, subscribeChanges } from '../../data/changes';

export const COALESCE_WINDOW_MS = 400;

export function useCoalescedReload(reload: () => void, tables: readonly string[], windowMs = COALESCE_WINDOW_MS): void {
  const tablesKey = tables.join(',');
  useEffect(() => {
    const watched = tablesKey.split(',');
    let timer: ReturnType<typeof setTimeout> | undefined;
    const unsubscribe = subscribeChanges((changes) => {
      if (!matchesChange(changes, watched) || timer !== undefined) return;
      timer = setTimeout(() => {
        timer = undefined;
        reload();
      }, windowMs);
    });
    return () => {
      unsubscribe();
      clearTimeout(timer);
    };
  }, [reload, tablesKey, windowMs]);
}
