// What the update screens know without React: the host's three update
// commands, the automatic-check rule, and the texts and numbers the views show.

import { Channel, inDesktopShell, invoke } from '../shell/ipc/ipc';
import type { FailureCode } from '../shell/ipc/failureCodes';
import { failureCode, failureText } from '../shell/kit/errorText';

/** Must match to_update_info in src/updates/update_check.cpp. */
export interface UpdateInfo {
  version: string;
  currentVersion: string;
  notes: string | null;
  date: string | null;
}

/** The installation's progress messages. Must match src/updates/update_install.cpp. */
export type UpdateProgress =
  | { event: 'started'; total: number | null }
  | { event: 'chunk'; downloaded: number }
  | { event: 'verified' | 'backingUp' | 'installing' | 'restarting' };

export type UpdatePhase = 'downloading' | 'verifying' | 'backup' | 'installing' | 'restarting';

export type UpdateState =
  | { kind: 'idle' }
  | { kind: 'checking' }
  | { kind: 'available'; info: UpdateInfo }
  | { kind: 'uptodate' }
  | { kind: 'error'; message: string; info?: UpdateInfo }
  | { kind: 'installing'; info: UpdateInfo; phase: UpdatePhase; downloaded: number; total: number | null }
  | { kind: 'unavailable' };

export const AUTO_CHECK_INTERVAL = 24 * 3600 * 1000;
export const AUTO_CHECK_DELAY = 8000;
export const NOTES_LIMIT = 4000;

export const SETTING_AUTO = 'updates.auto';
export const SETTING_LAST_CHECK = 'updates.lastCheck';

/** The update server, the same host as the build's TAVRUN_UPDATE_HOST. */
export const UPDATE_HOST = 'opdatering.belkar.dk';
export const MAKER_SITE = 'belkar.dk';

export const PHASE_LABEL: Record<UpdatePhase, string> = {
  downloading: 'Henter opdateringen…',
  verifying: 'Kontrollerer signaturen…',
  backup: 'Tager en sikkerhedskopi af dine data…',
  installing: 'Installerer…',
  restarting: 'Genstarter TAVRUN…',
};

/** False in the preview, and whenever the host cannot be asked. */
export async function updatesSupported(): Promise<boolean> {
  if (!inDesktopShell()) return false;
  try {
    return (await invoke<boolean>('update_available')) === true;
  } catch {
    return false;
  }
}

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);

/**
 * The host's answer in the documented member order (the channel's JSON
 * writes members sorted by name); null stays null.
 */
export function readUpdateInfo(answer: unknown): UpdateInfo | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const value = answer as Record<string, unknown>;
  return {
    version: String(value.version),
    currentVersion: String(value.currentVersion),
    notes: text(value.notes),
    date: text(value.date),
  };
}

export async function checkForUpdate(): Promise<UpdateInfo | null> {
  return readUpdateInfo(await invoke<unknown>('update_check'));
}

/** Resolves never in practice: the program restarts. Rejects with the host's {code, detail}. */
export function installUpdate(onProgress: (message: UpdateProgress) => void): Promise<void> {
  const channel = new Channel<UpdateProgress>();
  channel.onmessage = onProgress;
  return invoke<void>('update_install', { onEvent: channel });
}

export function shouldAutoCheck({ enabled, lastCheck, now }: { enabled: boolean; lastCheck: string | null; now: number }): boolean {
  if (!enabled) return false;
  if (!lastCheck) return true;
  const at = Date.parse(lastCheck);
  if (Number.isNaN(at)) return true;
  // A time in the future means the clock was wrong once: check rather than wait for it.
  return at > now || now - at >= AUTO_CHECK_INTERVAL;
}

export function downloadPercent(downloaded: number, total: number | null | undefined): number | null {
  if (total === null || total === undefined || !(total > 0)) return null;
  return Math.min(100, Math.max(0, Math.round((downloaded / total) * 100)));
}

// Control characters but tab, line feed and carriage return.
const CONTROL = /[\u0000-\u0008\u000B\u000C\u000E-\u001F]/g;

export function cleanNotes(text: string | null | undefined): string {
  return (text ?? '').replace(CONTROL, '').trim().slice(0, NOTES_LIMIT);
}

/** The sentence for an update failure, by its code; the host's detail is never shown. */
export function updateErrorMessage(failure: unknown): string {
  const code = failureCode(failure);
  return failureText(code && UPDATE_CODES.has(code) ? code : 'failed');
}

// The codes the update commands answer; anything else is their general failure.
const UPDATE_CODES: ReadonlySet<FailureCode> = new Set<FailureCode>([
  'unavailable',
  'network',
  'not-found',
  'signature',
  'disk',
  'location',
  'failed',
]);
