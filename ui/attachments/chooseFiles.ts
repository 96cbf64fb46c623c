// Choosing files to attach. On the desktop the host's own open dialog
// answers paths that the host remembers, and the host then copies exactly
// those files into the store; the preview keeps the page's file chooser.

import { attachmentStore } from '../data/attachmentStore';
import type { ChosenFile } from '../data/attachments';
import { invoke } from '../shell/ipc/ipc';

/** Whether files are chosen in the host's dialog (the desktop) rather than the page's chooser. */
export const choosesInHostDialog = (): boolean => attachmentStore.kind === 'desktop';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

/** The files chosen in the host's open dialog, offered through `filter` when given; none when it was cancelled. */
export async function chooseInHostDialog(filter?: DialogFilter): Promise<ChosenFile[]> {
  const answer = await invoke<string[] | string | null>('plugin:dialog|open', {
    title: filter ? 'Indsæt billeder' : 'Vedhæft filer',
    multiple: true,
    ...(filter ? { filters: [filter] } : {}),
  });
  const paths = answer === null ? [] : Array.isArray(answer) ? answer : [answer];
  return paths.map((path) => ({ path, name: path.slice(path.lastIndexOf('/') + 1) }));
}
