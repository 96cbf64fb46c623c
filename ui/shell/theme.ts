// The student's light/dark choice: stored in browser storage (not the
// database) so it can be applied before the database opens and the very
// first frame already has the right colours. "system" follows the desktop's
// preference as the host reads it; without the host's word (the browser
// preview, a desktop with no preference), the web view's media query decides.

import { inDesktopShell, invoke, listen } from './ipc/ipc';

export type Theme = 'light' | 'dark' | 'system';

export const THEME_KEY = 'tavrun.theme';
const DARK_QUERY = '(prefers-color-scheme: dark)';
// Must match src/shell/window/appearance.h and the window plugin's command.
export const APPEARANCE_CHANGED_EVENT = 'tavrun://appearance-changed';
const COLOR_SCHEME_COMMAND = 'plugin:window|color_scheme';

// The desktop's preference as the host last said it; null: no word.
let hostScheme: 'dark' | 'light' | null = null;

// With storage blocked the choice lives here until the interface closes, so a
// change of the system scheme does not throw it away.
let unsavedChoice: Theme | null = null;

function isTheme(value: unknown): value is Theme {
  return value === 'light' || value === 'dark' || value === 'system';
}

/** The stored choice; `light` when missing, unknown or when storage is blocked. */
export function readTheme(): Theme {
  try {
    const stored = window.localStorage.getItem(THEME_KEY);
    return isTheme(stored) ? stored : 'light';
  } catch {
    return unsavedChoice ?? 'light';
  }
}

function systemIsDark(): boolean {
  if (hostScheme !== null) return hostScheme === 'dark';
  return typeof window.matchMedia === 'function' && window.matchMedia(DARK_QUERY).matches;
}

/** Takes the host's word on the desktop's preference ("dark", "light", anything else: none) and re-applies the choice. */
export function setSystemScheme(scheme: unknown): void {
  hostScheme = scheme === 'dark' || scheme === 'light' ? scheme : null;
  applyTheme(readTheme());
}

/** Switches the document between light and dark for `theme`. */
export function applyTheme(theme: Theme = readTheme()): void {
  const dark = theme === 'dark' || (theme === 'system' && systemIsDark());
  document.documentElement.classList.toggle('dark', dark);
}

/**
 * Stores the choice and applies it. Returns false when the storage refused
 * it: the choice then holds only until the interface closes.
 */
export function setTheme(theme: Theme): boolean {
  applyTheme(theme);
  try {
    window.localStorage.setItem(THEME_KEY, theme);
    return true;
  } catch {
    unsavedChoice = theme;
    return false;
  }
}

/**
 * Re-applies the stored choice whenever the system's colour scheme changes:
 * the host's events in the desktop shell, the media query everywhere.
 * Resolves once the host's first answer is in (at once in the preview).
 */
export async function followSystemTheme(): Promise<void> {
  if (typeof window.matchMedia === 'function') {
    window.matchMedia(DARK_QUERY).addEventListener('change', () => applyTheme(readTheme()));
  }
  if (!inDesktopShell()) return;
  let heard = false;
  try {
    await listen<{ colorScheme?: unknown }>(APPEARANCE_CHANGED_EVENT, (payload) => {
      heard = true;
      setSystemScheme(payload?.colorScheme);
    });
    const scheme = await invoke<unknown>(COLOR_SCHEME_COMMAND);
    // An event that came meanwhile is newer than this answer.
    if (!heard) setSystemScheme(scheme);
  } catch (error) {
    // Without the host's word the media query still decides.
    console.error('The desktop appearance cannot be followed', error);
  }
}
