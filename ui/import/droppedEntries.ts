// The files of folders dropped from the system, with their paths inside the
// drop. The drop's items must be taken during the drop event itself; the
// walk through their folders may run later.

import type { PickedImportFile } from './importSources';

/** Whether the drop holds at least one folder. */
export function dropHoldsFolder(items: DataTransferItemList): boolean {
  return Array.from(items).some((item) => item.webkitGetAsEntry?.()?.isDirectory);
}

/** The drop's entries, taken at once (they are gone after the event). */
export function dropEntries(items: DataTransferItemList): FileSystemEntry[] {
  return Array.from(items)
    .map((item) => item.webkitGetAsEntry?.())
    .filter((entry): entry is FileSystemEntry => Boolean(entry));
}

const fileOf = (entry: FileSystemFileEntry) => new Promise<File>((resolve, reject) => entry.file(resolve, reject));

// A folder answers its entries a batch at a time, until a batch is empty.
async function childrenOf(entry: FileSystemDirectoryEntry): Promise<FileSystemEntry[]> {
  const reader = entry.createReader();
  const all: FileSystemEntry[] = [];
  for (;;) {
    const batch = await new Promise<FileSystemEntry[]>((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) return all;
    all.push(...batch);
  }
}

/** Every file below the entries, with its path from the dropped entry's own name down. */
export async function walkDropEntries(entries: readonly FileSystemEntry[]): Promise<PickedImportFile[]> {
  const files: PickedImportFile[] = [];
  const walk = async (entry: FileSystemEntry, path: string): Promise<void> => {
    if (entry.isFile) files.push({ file: await fileOf(entry as FileSystemFileEntry), path });
    else if (entry.isDirectory) for (const child of await childrenOf(entry as FileSystemDirectoryEntry)) await walk(child, `${path}/${child.name}`);
  };
  for (const entry of entries) await walk(entry, entry.name);
  return files;
}
