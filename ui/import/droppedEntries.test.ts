// The walk through folders dropped from the system. A folder hands out its
// entries in batches until one comes back empty (Chromium's batches hold
// 100); the fixture is such a folder of plain objects, as the platform's
// entry interface is shaped, since no test page can make a real drop.

import { describe, expect, it } from 'vitest';
import { walkDropEntries } from './droppedEntries';

function file(name: string): FileSystemEntry {
  return { name, isFile: true, isDirectory: false, file: (done: (f: File) => void) => done(new File([name], name)) } as unknown as FileSystemEntry;
}

function folder(name: string, children: FileSystemEntry[], batch = 2): FileSystemEntry {
  return {
    name,
    isFile: false,
    isDirectory: true,
    createReader: () => {
      let at = 0;
      return {
        readEntries: (done: (entries: FileSystemEntry[]) => void) => {
          done(children.slice(at, at + batch));
          at += batch;
        },
      };
    },
  } as unknown as FileSystemEntry;
}

describe('walking a drop', () => {
  it('takes every batch of every folder, each file with its path from the dropped entry down', async () => {
    const dropped = [
      folder('Uge 3', [file('a.txt'), file('b.txt'), file('c.txt'), folder('Noter', [file('d.txt')]), file('e.txt')]),
      file('løs.pdf'),
    ];
    const walked = await walkDropEntries(dropped);
    expect(walked.map(({ path, file: f }) => `${path}=${f.name}`)).toEqual([
      'Uge 3/a.txt=a.txt',
      'Uge 3/b.txt=b.txt',
      'Uge 3/c.txt=c.txt',
      'Uge 3/Noter/d.txt=d.txt',
      'Uge 3/e.txt=e.txt',
      'løs.pdf=løs.pdf',
    ]);
  });
});
