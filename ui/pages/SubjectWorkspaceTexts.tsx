// What a folder's delete confirmation says goes with it: its subfolders, its
// notes and every file of them, named, so no file goes without being seen.

import { Fragment, type ReactNode } from 'react';
import type { FolderContents } from '../data/folders';
import { plural } from '../shell/kit/format';
import { namedFilesText } from './deleteTexts';

function joined(parts: ReactNode[]): ReactNode {
  return parts.map((part, index) => (
    <Fragment key={index}>
      {index > 0 && (index === parts.length - 1 ? ' og ' : ', ')}
      {part}
    </Fragment>
  ));
}

export function deleteFolderBody({ folders, notes, files }: FolderContents): ReactNode {
  if (folders === 0 && notes === 0 && files.length === 0) return 'Mappen er tom.';
  const parts: ReactNode[] = [];
  if (folders > 0 || notes > 0) {
    parts.push(plural(folders, 'undermappe', 'undermapper'), <strong>{plural(notes, 'note', 'noter')}</strong>);
  }
  if (files.length > 0) parts.push(plural(files.length, 'fil', 'filer'));
  return (
    <>
      Mappen indeholder {joined(parts)}, som også slettes permanent.
      {files.length > 0 && ` ${namedFilesText(files)}`}
    </>
  );
}
