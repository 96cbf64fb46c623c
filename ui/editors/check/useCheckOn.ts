// Whether the text check is switched on, kept in the browser's storage so it
// stays as the student left it.

import { useCallback, useState } from 'react';

export const CHECK_KEY = 'tavrun.tjek';

function readOn(): boolean {
  try {
    return window.localStorage.getItem(CHECK_KEY) === '1';
  } catch {
    return false;
  }
}

export function useCheckOn(): [boolean, (on: boolean) => void] {
  const [on, setState] = useState(readOn);
  const setOn = useCallback((next: boolean) => {
    setState(next);
    try {
      window.localStorage.setItem(CHECK_KEY, next ? '1' : '0');
    } catch {
      // Storage refused (private mode): the switch still works for this window.
    }
  }, []);
  return [on, setOn];
}
