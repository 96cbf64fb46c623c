// What a picked folder or a zip file holds, as one tree of files to import:
// paths split into folders and a name, each part in one Unicode form (a Mac
// writes "å" as two characters, Windows as one, and the same folder must not
// become two), system and hidden files dropped, and the one folder that
// everything lies in taken as the tree's name.

import { compareDanish } from '../data/danishSort';

/** One file to import. */
export interface ImportEntry {
  /** The folders from the import root down to the file. */
  dirs: string[];
  name: string;
  /** Bytes, as the source tells them (an archive's declared size; 0 when it tells none). */
  size: number;
  /** The file's bytes, typed; rejects when they cannot be read any more or pass the import's bound. */
  read(): Promise<File>;
  /** The file's path where the host can copy it straight into the store, so its bytes never cross the page. */
  hostPath?: string;
  /** A link in the chosen folder: never followed, listed as left out. */
  link?: boolean;
}

export interface ImportTree {
  rootName: string;
  entries: ImportEntry[];
}

/** A file as a source lists it: its path below the choice, before the tree is built. */
export interface SourceFile {
  path: string;
  size: number;
  read(): Promise<File>;
  hostPath?: string;
  link?: boolean;
}

/** A file's bytes went past the import's bound while they were read. */
export class ImportFileTooLarge extends Error {}

/** Names in the order the student reads them: Danish, numbers by value, case and accents ignored. */
export const compareNames = compareDanish;

export const normalizePart = (part: string): string => part.normalize('NFC').trim();

const isNoPart = (part: string) => part === '' || part === '.' || part === '..';

const JUNK_NAMES = new Set(['thumbs.db', 'desktop.ini', 'icon\r']);

/**
 * Hidden files and folders, macOS metadata, Office lock files and the
 * system's own files. `rawName` is the name before trimming: a Mac folder's
 * icon file is "Icon" and a carriage return, which trimming would hide.
 */
export function isJunk(dirs: readonly string[], name: string, rawName = name): boolean {
  if (dirs.some((dir) => dir.startsWith('.') || dir === '__MACOSX')) return true;
  if (name.startsWith('.') || name === '__MACOSX' || name.startsWith('~$')) return true;
  return JUNK_NAMES.has(name.toLowerCase()) || JUNK_NAMES.has(rawName.normalize('NFC').toLowerCase());
}

export function buildImportTree(files: readonly SourceFile[], fallbackRoot: string): ImportTree {
  const entries: ImportEntry[] = [];
  for (const file of files) {
    // "." and ".." name no folder of their own; an archive's "../" must
    // never lead out of the student's choice, so it is only dropped.
    const raw = file.path.split(/[/\\]/);
    const parts = raw.map(normalizePart).filter((part) => !isNoPart(part));
    const name = parts.pop();
    if (name === undefined || isJunk(parts, name, raw[raw.length - 1])) continue;
    const { size, read, hostPath, link } = file;
    entries.push({ dirs: parts, name, size, read, ...(hostPath ? { hostPath } : {}), ...(link ? { link } : {}) });
  }
  const first = entries[0]?.dirs[0];
  if (first !== undefined && entries.every((entry) => entry.dirs.length > 0 && entry.dirs[0] === first)) {
    return { rootName: first, entries: entries.map((entry) => ({ ...entry, dirs: entry.dirs.slice(1) })) };
  }
  return { rootName: normalizePart(fallbackRoot), entries };
}
