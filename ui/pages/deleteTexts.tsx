// The part of a delete confirmation that names what else goes with an
// education, a year or a subject: its assignments (where the main sentence
// leaves them out), its files by name and its calendar events. The folder's
// confirmation names its files the same way.

import type { ReactNode } from 'react';
import { plural } from '../shell/kit/format';

const NAMED_FILES_MAX = 8;

export interface AlsoDeleted {
  files: readonly string[];
  planEvents: number;
  assignments?: number;
}

function listed(parts: readonly string[]): string {
  if (parts.length <= 1) return parts.join('');
  return `${parts.slice(0, -1).join(', ')} og ${parts[parts.length - 1]}`;
}

/** "Filen: “a.pdf”." or "Filerne: “a.pdf”, “b.png” og 3 andre.": at most eight named, so no file goes unseen. */
export function namedFilesText(files: readonly string[]): string {
  const named = files.slice(0, NAMED_FILES_MAX).map((name) => `“${name}”`);
  const rest = files.length - named.length;
  return `${files.length === 1 ? 'Filen' : 'Filerne'}: ${listed(rest > 0 ? [...named, plural(rest, 'anden', 'andre')] : named)}.`;
}

/** "Med følger også 2 opgaver, 3 filer og 1 begivenhed i kalenderen. Filerne: “a.pdf”, …"; nothing when nothing else goes. */
export function alsoDeletedText({ files, planEvents, assignments = 0 }: AlsoDeleted): string | null {
  const parts: string[] = [];
  if (assignments > 0) parts.push(plural(assignments, 'opgave', 'opgaver'));
  if (files.length > 0) parts.push(plural(files.length, 'fil', 'filer'));
  if (planEvents > 0) parts.push(`${plural(planEvents, 'begivenhed', 'begivenheder')} i kalenderen`);
  if (parts.length === 0) return null;
  const text = `Med følger også ${listed(parts)}.`;
  return files.length > 0 ? `${text} ${namedFilesText(files)}` : text;
}

export function AlsoDeletedLine(props: AlsoDeleted): ReactNode {
  const text = alsoDeletedText(props);
  return text ? <p>{text}</p> : null;
}
