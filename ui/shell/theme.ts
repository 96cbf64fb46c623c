// The student's light/dark choice: stored in browser storage (not the
// database) so it can be applied before the database opens and the very
// first frame already has the right colours.

export type Theme = 'light' | 'dark' | 'system';

export const THEME_KEY = 'tavrun.theme';
const DARK_QUERY = '(prefers-color-scheme: dark)';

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
  return typeof window.matchMedia === 'function' && window.matchMedia(DARK_QUERY).matches;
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

/** Re-applies the stored choice whenever the system's colour scheme changes. */
export function followSystemTheme(): void {
  if (typeof window.matchMedia !== 'function') return;
  window.matchMedia(DARK_QUERY).addEventListener('change', () => applyTheme(readTheme()));
}
