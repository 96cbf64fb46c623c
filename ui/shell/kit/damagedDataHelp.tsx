// A way forward, beyond trying again, for a read that failed because the
// database file is damaged. The shell knows nothing of backups: the entry
// hands in the piece that restores a snapshot, and LoadError shows it then.

import { createContext, useContext, type ComponentType, type ReactNode } from 'react';
import type { FailureCode } from '../ipc/failureCodes';
import { failureCode } from './errorText';

const DamagedDataHelpContext = createContext<ComponentType | null>(null);

export function DamagedDataHelpProvider({ help, children }: { help: ComponentType; children: ReactNode }) {
  return <DamagedDataHelpContext.Provider value={help}>{children}</DamagedDataHelpContext.Provider>;
}

/** The piece handed in, or null where none was (the preview's tests, a dialog outside the app). */
export function useDamagedDataHelp(): ComponentType | null {
  return useContext(DamagedDataHelpContext);
}

// Trying again cannot mend these; an older copy of the file can.
const DAMAGED: ReadonlySet<FailureCode> = new Set<FailureCode>(['db-corrupt', 'db-not-a-database']);

export function isDamagedData(failure: unknown): boolean {
  const code = failureCode(failure);
  return code !== null && DAMAGED.has(code);
}
