// @vitest-environment jsdom
// Theme: the stored choice and its fallbacks, "system" following the media
// query, and a blocked storage that still lets the choice hold; in the
// desktop shell, the host's word on the desktop's preference, at start and on
// each change.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emitTestEvent, installTestBridge, removeTestBridge } from './ipc/testBridge';
import {
  APPEARANCE_CHANGED_EVENT, applyTheme, followSystemTheme, readTheme, setSystemScheme, setTheme, THEME_KEY,
} from './theme';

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

describe('the desktop appearance from the host', () => {
  afterEach(() => {
    setSystemScheme('none');
    removeTestBridge();
  });

  it('asks at start and follows each change while "system" is chosen', async () => {
    installTestBridge({ 'plugin:window|color_scheme': 'dark' });
    setTheme('system');
    await followSystemTheme();
    expect(dark()).toBe(true);
    emitTestEvent(APPEARANCE_CHANGED_EVENT, { colorScheme: 'light' });
    expect(dark()).toBe(false);
    // The host's word outranks the web view's media query.
    switchSystem(true);
    expect(dark()).toBe(false);
    // No preference: the media query decides again.
    emitTestEvent(APPEARANCE_CHANGED_EVENT, { colorScheme: 'none' });
    expect(dark()).toBe(true);
  });

  it('changes nothing while light or dark is chosen', async () => {
    installTestBridge({ 'plugin:window|color_scheme': 'light' });
    setTheme('dark');
    await followSystemTheme();
    emitTestEvent(APPEARANCE_CHANGED_EVENT, { colorScheme: 'light' });
    expect(dark()).toBe(true);
    setTheme('light');
    emitTestEvent(APPEARANCE_CHANGED_EVENT, { colorScheme: 'dark' });
    expect(dark()).toBe(false);
  });

  it('keeps an event that came before the answer to the start-up question', async () => {
    let answer: (scheme: string) => void = () => {};
    installTestBridge({ 'plugin:window|color_scheme': () => new Promise((resolve) => (answer = resolve)) });
    setTheme('system');
    const following = followSystemTheme();
    await vi.waitFor(() => expect(answer).not.toBe(undefined));
    emitTestEvent(APPEARANCE_CHANGED_EVENT, { colorScheme: 'dark' });
    answer('light');
    await following;
    expect(dark()).toBe(true);
  });

  it('falls back to the media query when the host cannot answer', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    installTestBridge({
      'plugin:window|color_scheme': () => {
        throw { code: 'unknown-command', detail: 'command plugin:window|color_scheme not found' };
      },
    });
    setTheme('system');
    await followSystemTheme();
    expect(dark()).toBe(false);
    switchSystem(true);
    expect(dark()).toBe(true);
  });
});
