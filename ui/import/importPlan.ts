// How an import tree lands: as one subject, or one subject per folder inside
// it. Each group is one subject, found by its name or created, and its files'
// folders are relative to that subject.

import { compareNames, type ImportEntry, type ImportTree } from './importTree';

/** `one`: the folder is one subject; `many`: each folder inside it is a subject. */
export type ImportMode = 'one' | 'many';

export interface ImportGroup {
  name: string;
  files: ImportEntry[];
}

export interface ImportPlan {
  groups: ImportGroup[];
}

/** A place the files of a one-subject import may be put: a subject, or a folder in it. */
export interface ImportTarget {
  subjectId: string;
  subjectName: string;
  /** The folder names from the subject down to the target; empty for the subject itself. */
  folders: string[];
  /** The folder's id, or null for the subject itself. */
  folderId: string | null;
  /** The subject's name and the folder names joined by " / ". */
  label: string;
}

export function planSubjects(tree: ImportTree, mode: ImportMode, name: string): ImportPlan {
  if (mode === 'one') return { groups: [{ name: name.trim() || tree.rootName, files: tree.entries }] };
  const groups = new Map<string, ImportGroup>();
  for (const entry of tree.entries) {
    const [first, ...rest] = entry.dirs;
    const groupName = first ?? tree.rootName;
    // A folder and the loose files of the root may share a name: they are two groups all the same.
    const key = `${first === undefined ? 'root' : 'dir'}:${groupName}`;
    let group = groups.get(key);
    if (!group) groups.set(key, (group = { name: groupName, files: [] }));
    group.files.push(first === undefined ? entry : { ...entry, dirs: rest });
  }
  return { groups: [...groups.values()].sort((a, b) => compareNames(a.name, b.name)) };
}

/** The plan of a one-subject import put into `target`: its subject, its folders before every path. */
export function planIntoTarget(tree: ImportTree, target: ImportTarget): ImportPlan {
  return {
    groups: [{ name: target.subjectName, files: tree.entries.map((entry) => ({ ...entry, dirs: [...target.folders, ...entry.dirs] })) }],
  };
}

/** The tree of files dropped on a subject: the subject's name as its root, the dropped folder kept as a folder inside it. */
export function treeInto(tree: ImportTree, into: string): ImportTree {
  return { rootName: into, entries: tree.entries.map((entry) => ({ ...entry, dirs: [tree.rootName, ...entry.dirs] })) };
}

/** The distinct folder paths of a group's files, joined by " / ", in Danish order; the top level is left out. */
export function folderPathsOf(group: ImportGroup): string[] {
  const paths = new Set(group.files.filter((file) => file.dirs.length > 0).map((file) => file.dirs.join(' / ')));
  return [...paths].sort(compareNames);
}
