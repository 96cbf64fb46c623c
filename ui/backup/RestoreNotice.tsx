// A restore asked for at the last run that the start could not apply: the
// host leaves its reason in restore-failed.txt for this start only, and the
// student reads it here instead of finding the old data without a word.

import { useEffect } from 'react';
import { inDesktopShell, invoke } from '../shell/ipc/ipc';
import { errorText } from '../shell/kit/errorText';
import { useToast } from '../shell/kit/toast';

export const RESTORE_NOTICE_FILE = 'restore-failed.txt';
export const RESTORE_FAILED_TEXT = 'Gendannelsen kunne ikke gennemføres, så dine nuværende data er beholdt. Årsag: ';

/** The host's reason ({code, detail}) when the restore failed at this start, else null. */
export async function readRestoreNotice(): Promise<unknown> {
  if (!inDesktopShell()) return null;
  try {
    const bytes = await invoke<Uint8Array | ArrayBuffer>('plugin:fs|read_file', {
      path: RESTORE_NOTICE_FILE,
      baseDir: 'appData',
    });
    const text = new TextDecoder().decode(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes)).trim();
    if (!text) return null;
    try {
      return JSON.parse(text) as unknown;
    } catch {
      return text; // not ours to read: the general sentence
    }
  } catch {
    return null; // no notice: the last restore, if any, went through
  }
}

export function RestoreNotice() {
  const toast = useToast();
  useEffect(() => {
    let shown = false;
    readRestoreNotice().then((reason) => {
      if (!reason || shown) return;
      // The reason is told by its code; the detail goes to the console.
      console.error('Restore failed at start', reason);
      toast(RESTORE_FAILED_TEXT + errorText(reason), 'error');
    });
    return () => {
      shown = true;
    };
  }, [toast]);
  return null;
}
