// The rows of a subject's folder tree as the move dialog lists them:
// children under their parent, depth first, each level in the given (name)
// order, with one folder and everything below it left out.

import type { FolderRow } from '../data/folders';

export interface FolderTreeRow {
  folder: FolderRow;
  depth: number;
}

export function folderTreeRows(folders: readonly FolderRow[], excludeId?: string | null): FolderTreeRow[] {
  const children = new Map<string | null, FolderRow[]>();
  const ids = new Set(folders.map((folder) => folder.id));
  for (const folder of folders) {
    // A parent that is not in the list (it should not happen) puts the folder at the top.
    const parent = folder.parent_id && ids.has(folder.parent_id) ? folder.parent_id : null;
    children.set(parent, [...(children.get(parent) ?? []), folder]);
  }
  const rows: FolderTreeRow[] = [];
  const seen = new Set<string>();
  const visit = (parent: string | null, depth: number) => {
    for (const folder of children.get(parent) ?? []) {
      if (folder.id === excludeId || seen.has(folder.id)) continue;
      seen.add(folder.id);
      rows.push({ folder, depth });
      visit(folder.id, depth + 1);
    }
  };
  visit(null, 0);
  return rows;
}
