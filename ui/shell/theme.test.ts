// @vitest-environment jsdom
// Theme: the stored choice and its fallbacks, "system" following the media
// query, and a blocked storage that still lets the choice hold.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyTheme, followSystemTheme, readTheme, setTheme, THEME_KEY } from './theme';

let systemDark = false;
const listeners: Array<() => void> = [];

beforeEach(() => {
  systemDark = false;
  listeners.length = 0;
  localStorage.clear();
  document.documentElement.classList.remove('dark');
  window.matchMedia = ((query: string) => ({
    get matches() {
      return query === '(prefers-color-scheme: dark)' && systemDark;
    },
    addEventListener: (_type: string, listener: () => void) => listeners.push(listener),
  })) as unknown as typeof window.matchMedia;
});

afterEach(() => vi.restoreAllMocks());

const dark = () => document.documentElement.classList.contains('dark');
const switchSystem = (toDark: boolean) => {
  systemDark = toDark;
  listeners.forEach((listener) => listener());
};

describe('readTheme', () => {
  it.each([
    [null, 'light'],
    ['', 'light'],
    ['sepia', 'light'],
    ['dark', 'dark'],
    ['system', 'system'],
  ])('stored %j reads %s', (stored, expected) => {
    if (stored !== null) localStorage.setItem(THEME_KEY, stored);
    expect(readTheme()).toBe(expected);
  });
});

describe('applyTheme', () => {
  it.each([
    ['light', false, false],
    ['light', true, false],
    ['dark', false, true],
    ['system', false, false],
    ['system', true, true],
  ] as const)('%s with a dark system %s is dark: %s', (theme, system, expected) => {
    systemDark = system;
    applyTheme(theme);
    expect(dark()).toBe(expected);
  });

  it('follows the system only while "system" is stored', () => {
    followSystemTheme();
    setTheme('system');
    switchSystem(true);
    expect(dark()).toBe(true);
    setTheme('light');
    switchSystem(true);
    expect(dark()).toBe(false);
  });
});

describe('blocked storage', () => {
  it('starts light, and a chosen dark holds across a system change', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    followSystemTheme();
    applyTheme();
    expect(dark()).toBe(false);
    setTheme('dark');
    expect(dark()).toBe(true);
    switchSystem(false);
    expect(dark()).toBe(true);
  });
});
