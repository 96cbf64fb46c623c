import { useEffect, useRef } from 'react';

export interface ShortcutHandlers {
  toggleSearch: () => void;
  newAssignment: () => void;
}

/** The window-wide shortcuts: Ctrl/⌘+K toggles the search, Ctrl/⌘+Shift+A opens a new assignment. */
export function useGlobalShortcuts(handlers: ShortcutHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!event.metaKey && !event.ctrlKey) return;
      const key = event.key.toLowerCase();
      if (key === 'k') {
        event.preventDefault();
        latest.current.toggleSearch();
      } else if (key === 'a' && event.shiftKey) {
        event.preventDefault();
        latest.current.newAssignment();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}

/** "⌘" on Mac platforms, "Ctrl" elsewhere: the modifier named in key hints. */
export function modifierKeyName(): string {
  return typeof navigator !== 'undefined' && navigator.platform.toLowerCase().includes('mac') ? '⌘' : 'Ctrl';
}

/** The modifier as it opens a shortcut in button titles: "⌘" or "Ctrl+". */
export function modifierPrefix(): string {
  return modifierKeyName() === '⌘' ? '⌘' : 'Ctrl+';
}
