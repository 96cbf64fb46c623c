// The subjects and folders a one-subject import may be put into, in the
// order the student sees them in the sidebar: each subject, then its
// folders depth first.

import { listFolders, type FolderRow } from '../data/folders';
import { listSubjectsForYear } from '../data/subjects';
import type { ImportTarget } from './importPlan';
import { compareNames } from './importTree';

export async function listImportTargets(yearId: string): Promise<ImportTarget[]> {
  const targets: ImportTarget[] = [];
  for (const subject of await listSubjectsForYear(yearId)) {
    targets.push({ subjectId: subject.id, subjectName: subject.name, folders: [], folderId: null, label: subject.name });
    const children = new Map<string | null, FolderRow[]>();
    for (const folder of await listFolders(subject.id)) {
      const siblings = children.get(folder.parent_id) ?? [];
      siblings.push(folder);
      children.set(folder.parent_id, siblings);
    }
    const visit = (parentId: string | null, names: string[]) => {
      for (const folder of [...(children.get(parentId) ?? [])].sort((a, b) => compareNames(a.name, b.name))) {
        const folders = [...names, folder.name];
        targets.push({ subjectId: subject.id, subjectName: subject.name, folders, folderId: folder.id, label: [subject.name, ...folders].join(' / ') });
        visit(folder.id, folders);
      }
    };
    visit(null, []);
  }
  return targets;
}
