// The active education and school year for the whole interface, resolved (and
// repaired) by the data layer and kept live, so a switch anywhere updates
// every page at once.

import { createContext, useContext, useMemo, type ReactNode } from 'react';
import { getActiveContext, type ActiveContext } from '../data/activeContext';
import type { EducationRow } from '../data/educations';
import { useLiveQuery } from '../data/useLiveQuery';
import { LoadError } from './kit/LoadError';
import type { YearRow } from '../data/years';

export interface ActiveContextValue {
  education: EducationRow | null;
  year: YearRow | null;
  /** True only until the first answer; later reloads keep the previous pair. */
  loading: boolean;
}

const ContextOfActive = createContext<ActiveContextValue>({ education: null, year: null, loading: true });

const TABLES = ['setting', 'education', 'school_year'];

interface ActiveContextProviderProps {
  children: ReactNode;
  /** Drawn until the pair is first known, so no page ever loads for a context about to change under it. */
  fallback?: ReactNode;
  /** The pair as start-up already resolved it: not read again until it changes. */
  initial?: ActiveContext;
  /** The change count the initial pair's read began at: a change since then reads it again. */
  initialAsOf?: number;
}

export function ActiveContextProvider({ children, fallback = null, initial, initialAsOf }: ActiveContextProviderProps) {
  const { data, error, reload } = useLiveQuery(getActiveContext, [], { tables: TABLES, initial, initialAsOf });
  const value = useMemo<ActiveContextValue>(
    () => ({ education: data?.education ?? null, year: data?.year ?? null, loading: data === undefined }),
    [data],
  );
  // Every page is scoped by the pair, so without a first answer there is
  // nothing right to draw: the reason and a way to try again instead.
  if (error && data === undefined) {
    return (
      <div className="app-loading">
        <LoadError title="Din aktive uddannelse kunne ikke indlæses" error={error} onRetry={reload} />
      </div>
    );
  }
  if (data === undefined) return <>{fallback}</>;
  return <ContextOfActive.Provider value={value}>{children}</ContextOfActive.Provider>;
}

export function useActiveContext(): ActiveContextValue {
  return useContext(ContextOfActive);
}
