// Only while WebKitWebDriver drives the window (navigator.webdriver is true
// then, and only the host's --automation allows that): hands the autosave to
// the desktop end-to-end tests, which must leave a value unsaved and then quit.
import { AUTOSAVE_FLUSHERS, Autosave, flushAllAutosaves } from './autosave';

export interface AutomationHooks {
  Autosave: typeof Autosave;
  AUTOSAVE_FLUSHERS: typeof AUTOSAVE_FLUSHERS;
  flushAllAutosaves: typeof flushAllAutosaves;
}

declare global {
  interface Window {
    __TAVRUN_AUTOMATION__?: AutomationHooks;
  }
}

export function exposeForAutomation(): void {
  if (typeof navigator === 'undefined' || !navigator.webdriver) return;
  window.__TAVRUN_AUTOMATION__ = { Autosave, AUTOSAVE_FLUSHERS, flushAllAutosaves };
}
