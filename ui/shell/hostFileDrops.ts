// Files and folders dropped on the desktop window from another program. The
// web view gives the page nothing for them, so the host takes the drop and
// sends its paths (remembered as chosen by the student) with the drop point.
// The element under the point hears it as a HOST_DROP_EVENT, bubbling as the
// page's own drop would; a listener that takes it cancels the event.

import { useCallback, useRef } from 'react';
import type { ChosenFile } from '../data/attachments';
import { inDesktopShell, listen } from './ipc/ipc';

/** Must match src/shell/plugins/dropped_files.h. */
export const FILES_DROPPED_EVENT = 'tavrun://files-dropped';
/** The DOM event a host drop reaches the page's elements by. */
export const HOST_DROP_EVENT = 'tavrun-host-drop';

export interface HostDrop {
  files: ChosenFile[];
  /** The dropped folders' paths. */
  folders: string[];
  x: number;
  y: number;
}

const baseName = (path: string) => path.slice(path.lastIndexOf('/') + 1);

/** The drop the host's payload tells, or null when it names nothing. */
export function hostDropOf(payload: unknown): HostDrop | null {
  const { paths, x, y } = (payload ?? {}) as { paths?: unknown; x?: unknown; y?: unknown };
  if (!Array.isArray(paths) || typeof x !== 'number' || typeof y !== 'number') return null;
  const files: ChosenFile[] = [];
  const folders: string[] = [];
  for (const item of paths as Array<{ path?: unknown; folder?: unknown }>) {
    if (typeof item?.path !== 'string' || item.path === '') continue;
    if (item.folder === true) folders.push(item.path);
    else files.push({ path: item.path, name: baseName(item.path) });
  }
  return files.length + folders.length > 0 ? { files, folders, x, y } : null;
}

/** Hands the drop to the element under its point (the document when none); answers whether a listener took it. */
export function deliverHostDrop(drop: HostDrop): boolean {
  const event = new CustomEvent<HostDrop>(HOST_DROP_EVENT, { bubbles: true, cancelable: true, detail: drop });
  (document.elementFromPoint(drop.x, drop.y) ?? document).dispatchEvent(event);
  return event.defaultPrevented;
}

/** On the desktop: listens for the host's drops for the rest of the run. */
export async function startHostFileDrops(): Promise<void> {
  if (!inDesktopShell()) return;
  await listen(FILES_DROPPED_EVENT, (payload) => {
    const drop = hostDropOf(payload);
    if (drop) deliverHostDrop(drop);
  });
}

/**
 * A ref that lets its element take host drops below it: `take` answers
 * whether it took this one (then no element above it, and no window
 * listener, gets it).
 */
export function useHostDrop(take: (drop: HostDrop) => boolean): (node: HTMLElement | null) => void {
  const latest = useRef(take);
  latest.current = take;
  const detach = useRef<(() => void) | null>(null);
  return useCallback((node: HTMLElement | null) => {
    detach.current?.();
    detach.current = null;
    if (!node) return;
    const onDrop = (event: Event) => {
      if (event.defaultPrevented || !latest.current((event as CustomEvent<HostDrop>).detail)) return;
      event.preventDefault();
      event.stopPropagation();
    };
    node.addEventListener(HOST_DROP_EVENT, onDrop);
    detach.current = () => node.removeEventListener(HOST_DROP_EVENT, onDrop);
  }, []);
}
