// Addresses from the text open outside the program, never in its window.

import { inDesktopShell, invoke } from '../shell/ipc/ipc';

/** The address as opened: one without http, https or mailto gets https in front. */
export function externalAddress(address: string): string {
  const trimmed = address.trim();
  return /^(https?|mailto):/i.test(trimmed) ? trimmed : `https://${trimmed}`;
}

/** Opens the address in the default program (desktop) or in a new window (preview). */
export function openLink(address: string): void {
  const url = externalAddress(address);
  if (inDesktopShell()) {
    invoke('plugin:opener|open_url', { url }).catch((error: unknown) => console.error(error));
  } else {
    window.open(url, '_blank', 'noopener');
  }
}
