// The move dialog's folder rows: depth-first order under each parent, the
// left-out folder with everything below it, and a parent missing from the list.
import { describe, expect, it } from 'vitest';
import type { FolderRow } from '../data/folders';
import { folderTreeRows } from './folderTree';

const folder = (id: string, parent: string | null): FolderRow => ({
  id, subject_id: 's', parent_id: parent, name: id, created_at: '', updated_at: '',
});
// Given in name order, as listFolders answers.
const folders = [folder('A', null), folder('A1', 'A'), folder('A1x', 'A1'), folder('A2', 'A'), folder('B', null), folder('C', 'gone')];

describe('folderTreeRows', () => {
  it.each([
    ['the whole tree', null, ['A:0', 'A1:1', 'A1x:2', 'A2:1', 'B:0', 'C:0']],
    ['without A1 and below', 'A1', ['A:0', 'A2:1', 'B:0', 'C:0']],
    ['without A and below', 'A', ['B:0', 'C:0']],
  ])('%s', (_name, exclude, rows) => {
    expect(folderTreeRows(folders, exclude).map(({ folder: f, depth }) => `${f.id}:${depth}`)).toEqual(rows);
  });
});
