// Only while WebKitWebDriver drives the window (navigator.webdriver is true
// then, and only the host's --automation allows that): hands the autosave and
// the data and backup operations to the desktop end-to-end tests, which have
// no editor to type into and must leave a value unsaved before they quit, and
// that must know the exit handshake is in place before they press Ctrl+Q;
// the attachment indexer, whose time limit a test shortens; and the Word and
// Excel conversions, which the folder import's benchmark times on their own.
import { AUTOSAVE_FLUSHERS, Autosave, flushAllAutosaves } from './shell/autosave';
import { closeGuardInstalled } from './shell/closeGuard';

export interface AutomationHooks {
  Autosave: typeof Autosave;
  AUTOSAVE_FLUSHERS: typeof AUTOSAVE_FLUSHERS;
  flushAllAutosaves: typeof flushAllAutosaves;
  closeGuardInstalled: typeof closeGuardInstalled;
  loadData: () => Promise<typeof import('./data')>;
  loadBackup: () => Promise<typeof import('./backup/backup')>;
  loadIndexer: () => Promise<typeof import('./attachments/extract/indexer')>;
  loadConversions: () => Promise<{
    docxToDocument: typeof import('./editors/rich/wordImport').docxToDocument;
    xlsxToSheets: typeof import('./editors/xlsxToSheets').xlsxToSheets;
  }>;
}

declare global {
  interface Window {
    __TAVRUN_AUTOMATION__?: AutomationHooks;
  }
}

export function exposeForAutomation(): void {
  if (typeof navigator === 'undefined' || !navigator.webdriver) return;
  window.__TAVRUN_AUTOMATION__ = {
    Autosave,
    AUTOSAVE_FLUSHERS,
    flushAllAutosaves,
    closeGuardInstalled,
    loadData: () => import('./data'),
    loadBackup: () => import('./backup/backup'),
    loadIndexer: () => import('./attachments/extract/indexer'),
    loadConversions: async () => ({
      docxToDocument: (await import('./editors/rich/wordImport')).docxToDocument,
      xlsxToSheets: (await import('./editors/xlsxToSheets')).xlsxToSheets,
    }),
  };
}
