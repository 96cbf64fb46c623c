// The window's full screen, on or off: in the desktop shell the host's window
// call, in the browser preview the Fullscreen API. A failure (a refused
// request, a page that may not go full screen) is ignored: whoever asked goes
// on in the window as it is.
//
// Calls run one after another: a browser's request settles later, and an "off"
// that looked while an "on" was still pending would find nothing to leave and
// let the window go full screen after all. A call with none pending starts at
// once, inside the student's click or key press that a browser asks for.

import { inDesktopShell, invoke } from './ipc/ipc';

// Must match the window plugin's command in src/shell/plugins/core_plugins.h.
const SET_FULLSCREEN_COMMAND = 'plugin:window|set_fullscreen';

let last: Promise<void> = Promise.resolve();
let idle = true;

async function browserFullscreen(on: boolean): Promise<void> {
  if (typeof document === 'undefined') return;
  const shown = document.fullscreenElement != null;
  if (on === shown) return;
  if (on) await document.documentElement.requestFullscreen?.();
  else await document.exitFullscreen?.();
}

async function apply(on: boolean): Promise<void> {
  if (inDesktopShell()) await invoke(SET_FULLSCREEN_COMMAND, { value: on });
  else await browserFullscreen(on);
}

/** Switches full screen on or off; resolves when done or refused, never rejects. */
export function setFullscreen(on: boolean): Promise<void> {
  const run = () => apply(on).catch(() => undefined);
  const mine = idle ? run() : last.then(run);
  idle = false;
  last = mine;
  void mine.then(() => {
    if (last === mine) idle = true;
  });
  return mine;
}
